#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/pidfd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/spawn_records.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto POLL_STEP = std::chrono::milliseconds(5);
constexpr int FIRST_FREE_DESCRIPTOR = 3;

int exit_code(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the child needs, made ready before the fork: from the fork to the exec only calls that
// are safe in the child of a threaded program run.
struct ChildSetup {
    int input;             // becomes its standard input
    int output;            // becomes its standard output and error
    int report;            // the start report: the error number of a failed start, else nothing
    const char* folder;    // null: ours
    const char* program;   // a path, or a bare name looked up in PATH
    char* const* argv;
    pid_t parent;
};

[[noreturn]] void report_failed_start(int report)
{
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
}

// Moves `descriptor` onto `target` (0, 1 or 2); the copy above the standard three keeps one
// pipe end from being closed by placing another on its number.
bool place_descriptor(int descriptor, int target)
{
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, FIRST_FREE_DESCRIPTOR);
    return copy >= 0 && dup2(copy, target) == target;
}

[[noreturn]] void become_child(const ChildSetup& setup)
{
    // The child ends with us however we end, even killed: an engine must never outlive the
    // program that owns it. A parent that is already gone would send nothing.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != setup.parent) {
        _exit(127);
    }
    setpgid(0, 0);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGPIPE, &defaults, nullptr);
    sigaction(SIGINT, &defaults, nullptr);
    // Signals we keep for a thread of our own (SIGTERM, SIGHUP) reach the child again.
    sigset_t no_mask;
    sigemptyset(&no_mask);
    sigprocmask(SIG_SETMASK, &no_mask, nullptr);
    const bool placed = place_descriptor(setup.input, STDIN_FILENO) && place_descriptor(setup.output, STDOUT_FILENO) &&
                        place_descriptor(setup.output, STDERR_FILENO);
    if (!placed || (setup.folder != nullptr && chdir(setup.folder) != 0)) {
        report_failed_start(setup.report);
    }
    execvp(setup.program, setup.argv);
    report_failed_start(setup.report);
}

// Reads the start report: false when the child sent the error of a failed start (it is reaped
// then); the report closes empty at the exec.
bool child_started(int report, pid_t pid)
{
    int error = 0;
    ssize_t got = -1;
    do {
        got = read(report, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof error)) {
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

bool make_pipe(UniqueFd& read_end, UniqueFd& write_end)
{
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return true;
}

}  // namespace

ProcessHandle::~ProcessHandle()
{
    if (valid()) {
        kill_and_reap();
    }
}

ProcessHandle::ProcessHandle(ProcessHandle&& other) noexcept
    : pid_(other.pid_), exit_event_(std::move(other.exit_event_))
{
    other.pid_ = -1;
}

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept
{
    if (this != &other) {
        if (valid()) {
            kill_and_reap();
        }
        pid_ = other.pid_;
        exit_event_ = std::move(other.exit_event_);
        other.pid_ = -1;
    }
    return *this;
}

std::optional<int> ProcessHandle::wait_for_exit(int timeout_ms)
{
    if (!valid()) {
        return std::nullopt;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR)) {
            pid_ = -1;
            exit_event_.reset();
            return done > 0 ? exit_code(status) : -1;
        }
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return std::nullopt;
        }
        if (exit_event_.valid()) {
            pollfd watched{exit_event_.get(), POLLIN, 0};
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(left);
            poll(&watched, 1, static_cast<int>(wait.count()));
        } else {
            std::this_thread::sleep_for(std::min<Clock::duration>(left, POLL_STEP));
        }
    }
}

void ProcessHandle::kill_and_reap()
{
    if (!valid()) {
        return;
    }
    // The child leads its own group: whatever it started goes with it.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    exit_event_.reset();
}

SpawnError spawn_with_pipes(const SpawnRequest& request, SpawnedChild& child)
{
    UniqueFd output_read;
    UniqueFd output_write;
    if (!make_pipe(output_read, output_write)) {
        return SpawnError::OUTPUT_PIPE;
    }
    UniqueFd input_read;
    UniqueFd input_write;
    if (!make_pipe(input_read, input_write)) {
        return SpawnError::INPUT_PIPE;
    }
    UniqueFd report_read;
    UniqueFd report_write;
    if (!make_pipe(report_read, report_write)) {
        return SpawnError::START;
    }
    std::vector<char*> argv = spawn_argument_vector(&request.program, request.arguments);
    const ChildSetup setup{input_read.get(),
                           output_write.get(),
                           report_write.get(),
                           request.folder.empty() ? nullptr : request.folder.c_str(),
                           request.program.c_str(),
                           argv.data(),
                           getpid()};

    const pid_t pid = fork();
    if (pid == 0) {
        become_child(setup);
    }
    // Our copies of the child's ends go now, so its end of output is seen when it ends.
    input_read.reset();
    output_write.reset();
    report_write.reset();
    if (pid < 0 || !child_started(report_read.get(), pid)) {
        return SpawnError::START;
    }
    child.process = ProcessHandle(pid, UniqueFd(pidfd_open(pid, 0)));
    child.to_child = std::move(input_write);
    child.from_child = std::move(output_read);
    return SpawnError::NONE;
}
