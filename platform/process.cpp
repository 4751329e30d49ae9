#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/spawn_records.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto POLL_STEP = std::chrono::milliseconds(5);

int exit_code(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

    SpawnRecords records;
    posix_spawn_file_actions_adddup2(&records.actions, input_read.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&records.actions, output_write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&records.actions, output_write.get(), STDERR_FILENO);
    if (!request.folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&records.actions, request.folder.c_str());
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigdefault(&records.attributes, &defaults);
    posix_spawnattr_setsigmask(&records.attributes, &no_mask);
    posix_spawnattr_setpgroup(&records.attributes, 0);
    posix_spawnattr_setflags(&records.attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv = spawn_argument_vector(&request.program, request.arguments);

    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, request.program.c_str(), &records.actions, &records.attributes,
                                    argv.data(), environ);
    // Our copies of the child's ends go now, so its end of output is seen when it ends.
    input_read.reset();
    output_write.reset();
    if (failed != 0) {
        return SpawnError::START;
    }
    child.process = ProcessHandle(pid, UniqueFd(pidfd_open(pid, 0)));
    child.to_child = std::move(input_write);
    child.from_child = std::move(output_read);
    return SpawnError::NONE;
}
