#pragma once
// Child processes: a program started from an argument vector (no shell) with its standard input
// and output on pipes, standard error merged into its output, in a folder of our choice and in a
// process group of its own; a timed wait; kill and reap. A child still running when its handle
// is destroyed is killed (with its group) and reaped, and a child is killed when we end however
// we end, so none is ever left behind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fd_io.h"

// Owns one child process until it has been reaped.
class ProcessHandle {
public:
    ProcessHandle() = default;
    ProcessHandle(std::int32_t pid, UniqueFd exit_event) : pid_(pid), exit_event_(std::move(exit_event)) {}
    ~ProcessHandle();
    ProcessHandle(ProcessHandle&& other) noexcept;
    ProcessHandle& operator=(ProcessHandle&& other) noexcept;
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    // True while a child is owned (started and not yet reaped).
    bool valid() const { return pid_ > 0; }
    std::int32_t pid() const { return pid_; }
    // Readable once the child has ended; -1 when the system gives no such descriptor.
    int exit_descriptor() const { return exit_event_.get(); }

    // Waits up to `timeout_ms` for the child to end and reaps it; its exit code (128 + signal
    // when a signal ended it), or nothing when it still runs.
    std::optional<int> wait_for_exit(int timeout_ms);
    // Kills the child and every process of its group, then reaps the child.
    void kill_and_reap();

private:
    std::int32_t pid_ = -1;
    UniqueFd exit_event_;
};

// What to start.
struct SpawnRequest {
    std::string program;                 // a path, or a bare name looked up in PATH
    std::vector<std::string> arguments;  // after the program name
    std::string folder;                  // the child's working folder; empty: ours
};

// A started child and our ends of its two pipes.
struct SpawnedChild {
    ProcessHandle process;
    UniqueFd to_child;    // write end of its standard input
    UniqueFd from_child;  // read end of its standard output and error
};

enum class SpawnError : std::uint8_t { NONE, OUTPUT_PIPE, INPUT_PIPE, START };

// Starts the request; on NONE `child` holds the process and our pipe ends. The child gets
// SIGPIPE and SIGINT back at their defaults whatever we ignore, and no signal blocked. It is
// killed when the thread that started it ends (so start children from the main thread).
SpawnError spawn_with_pipes(const SpawnRequest& request, SpawnedChild& child);
