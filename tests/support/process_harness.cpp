/*
 * Spawns a child on three pipes and carries bytes between it and the test. Its output is read in
 * pump, which appends to output_ and errors_ and closes a stream at its end; the reading methods
 * call it repeatedly until their condition or deadline is met. The first successful wait stores
 * the exit in status_, which also marks the child as reaped, so that later waits, signals and the
 * destructor leave its pid alone. A descriptor of -1 means closed, and a pid_ of -1 means that no
 * child was started.
 */
#include "tests/support/process_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace {

constexpr std::size_t READ_CHUNK = 4096;
constexpr auto EXIT_POLL_INTERVAL = std::chrono::milliseconds(5);
constexpr auto DRAIN_AFTER_EXIT = std::chrono::milliseconds(2000);

// Resets the caller's descriptor, so a second call does nothing and outputs_open sees the stream
// as ended.
void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A write into a pipe whose reader has gone must fail with EPIPE, not end the test.
void ignore_sigpipe_once()
{
    // A static initializer runs once, however many children are started.
    static const bool ignored = [] {
        ::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

// An exit with code 3 gives {true, 3, 0}; a child killed by a signal gets code -1 and the signal's
// number.
ExitStatus decode(int wait_status)
{
    if (WIFEXITED(wait_status)) {
        return {true, WEXITSTATUS(wait_status), 0};
    }
    return {false, -1, WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0};
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& working_folder)
{
    ignore_sigpipe_once();
    int input[2];
    int output[2];
    int error[2];
    // Without close-on-exec, a child started later could inherit this one's input pipe and hold it
    // open after close_input. A failure here or below leaves pid_ at -1, so started() is false.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    if (::pipe2(error, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        ::close(output[0]);
        ::close(output[1]);
        return;
    }

    // The child's ends become its standard streams (dup2 drops close-on-exec); every pipe
    // descriptor itself is closed at exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);
    if (!working_folder.empty()) {
        // The folder changes in the child before the program is executed, so a relative program
        // path is resolved from there.
        posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    }

    // argv points into these strings, so they must stay alive and unchanged until the spawn call
    // returns.
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    ::close(input[0]);
    ::close(output[1]);
    ::close(error[1]);
    // The parent has just closed its copies of the child's ends; while it held the write ends of
    // the output pipes, reading them would never reach an end.
    input_fd_ = input[1];
    output_fd_ = output[0];
    error_fd_ = error[0];
    // posix_spawn returns its error number instead of setting errno.
    if (failed != 0) {
        close_fd(input_fd_);
        close_fd(output_fd_);
        close_fd(error_fd_);
        return;
    }
    pid_ = pid;
}

ChildProcess::~ChildProcess()
{
    close_fd(input_fd_);
    // A reaped pid may already belong to another process, so the kill is limited to a child whose
    // status has not been collected. The wait then removes the zombie and is repeated when a
    // signal interrupts it.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int wait_status = 0;
        while (::waitpid(pid_, &wait_status, 0) < 0 && errno == EINTR) {
        }
    }
    close_fd(output_fd_);
    close_fd(error_fd_);
}

bool ChildProcess::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (input_fd_ < 0) {
            return false;
        }
        ssize_t written = ::write(input_fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A pipe may accept just part of the bytes; the loop offers the rest again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ChildProcess::write_line(std::string_view line)
{
    std::string text(line);
    text.push_back('\n');
    return write(text);
}

void ChildProcess::close_input()
{
    close_fd(input_fd_);
}

void ChildProcess::pump(Clock::time_point deadline)
{
    while (outputs_open()) {
        // poll skips negative descriptors and leaves their revents at 0, so a stream that has
        // ended needs no case of its own.
        pollfd fds[2] = {{output_fd_, POLLIN, 0}, {error_fd_, POLLIN, 0}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A deadline already passed still gets one poll that does not wait, which picks up data
        // that is ready.
        int timeout = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        int* descriptors[2] = {&output_fd_, &error_fd_};
        std::string* sinks[2] = {&output_, &errors_};
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, including a hang-up without data, because the read
            // returning 0 is what shows the end of the stream.
            if (*descriptors[i] < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[READ_CHUNK];
            ssize_t got = ::read(*descriptors[i], buffer, sizeof buffer);
            if (got > 0) {
                // An interrupted read keeps the stream open for the next round; an end or another
                // error closes it.
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close_fd(*descriptors[i]);
            }
        }
        // Returning after one round lets read_until search the new text before it waits again.
        return;
    }
}

bool ChildProcess::read_until(std::string_view text, Duration timeout, std::size_t from)
{
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Searched before the clock is checked, so text that has already arrived counts even with
        // a zero timeout. Passing an earlier output().size() as `from` excludes older output.
        if (output_.size() >= from && output_.find(text, from) != std::string::npos) {
            return true;
        }
        if (!outputs_open() || Clock::now() >= deadline) {
            return false;
        }
        pump(deadline);
    }
}

bool ChildProcess::read_to_end(Duration timeout)
{
    Clock::time_point deadline = Clock::now() + timeout;
    while (outputs_open() && Clock::now() < deadline) {
        pump(deadline);
    }
    return !outputs_open();
}

void ChildProcess::read_for(Duration duration)
{
    Clock::time_point deadline = Clock::now() + duration;
    while (outputs_open() && Clock::now() < deadline) {
        pump(deadline);
    }
}

std::optional<ExitStatus> ChildProcess::wait_for_exit_unread(Duration timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!status_ && pid_ > 0) {
        int wait_status = 0;
        // Gives 0 while the child runs, its pid once it has ended and -1 on failure. It is asked
        // before the deadline is checked, so a zero timeout still finds a child that has ended.
        const pid_t done = ::waitpid(pid_, &wait_status, WNOHANG);
        if (done == pid_) {
            status_ = decode(wait_status);
        } else if ((done < 0 && errno != EINTR) || Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(EXIT_POLL_INTERVAL);
        }
    }
    return status_;
}

std::optional<ExitStatus> ChildProcess::wait_for_exit(Duration timeout)
{
    // Empty when no child was started, otherwise the status collected earlier.
    if (status_ || pid_ <= 0) {
        return status_;
    }
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        int wait_status = 0;
        pid_t done = ::waitpid(pid_, &wait_status, WNOHANG);
        if (done == pid_) {
            status_ = decode(wait_status);
            // Output can remain in the pipes after the exit. The limit matters when another
            // process inherited the streams and keeps them open.
            read_to_end(DRAIN_AFTER_EXIT);
            return status_;
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        // Keep the pipes drained so the child never blocks on a full one while we wait.
        if (outputs_open()) {
            // Waits in slices of at most 5 ms, so an exit is noticed even while the streams stay
            // open and silent.
            pump(std::min(deadline, Clock::now() + EXIT_POLL_INTERVAL));
        } else {
            std::this_thread::sleep_for(EXIT_POLL_INTERVAL);
        }
    }
}

bool ChildProcess::send_signal(int signal_number)
{
    return pid_ > 0 && !status_ && ::kill(pid_, signal_number) == 0;
}
