#pragma once
// What a test needs to run a real interface program: finding installed programs, a private
// virtual X display, a process group that is ended as a whole, and an environment with
// sanitizer reports sent to files (an engine's error stream ends inside the interface).

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process_harness.h"

// The program `name` on PATH or in the usual program folders.
std::optional<std::filesystem::path> find_program(const std::string& name);

// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The environment of this process with some entries replaced or added.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& replaced);

// The sanitizer options in `variable` with reports sent to files "sanitizer.*" in `directory`.
std::string sanitizer_options(const char* variable, const std::filesystem::path& directory);

class VirtualDisplay;

// The environment for an interface on `display` whose home and sanitizer reports are in `folder`.
std::vector<std::string> interface_environment(const VirtualDisplay& display, const std::filesystem::path& folder);

// A private X server (Xvfb) on a display it picks itself; ended with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "800x600x24");
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The DISPLAY value (":N"); empty when the server did not start.
    const std::string& name() const { return name_; }
    // What the server wrote on its error stream, for a failure message.
    std::string errors() const;

private:
    std::optional<ChildProcess> server_;
    std::string name_;
};

// A program started as the leader of a process group of its own, with its output in a file,
// so that it and every process it starts can be ended together.
class ProcessGroup {
public:
    using Duration = std::chrono::steady_clock::duration;

    ProcessGroup(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& log);
    ~ProcessGroup();
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    bool started() const { return pid_ > 0; }

    // True once the leader has ended (it is reaped then).
    bool leader_ended();

    // The leader's exit status once it has ended through exit; nothing before or after a signal.
    std::optional<int> exit_code() const { return exit_code_; }

    // Lets the group end by itself within `grace`, then terminates and finally kills what is left.
    void end_all(Duration grace);

    // Lets the leader run until it ends, `limit` passes, or `finished()` has held for `grace` (an
    // interface may stay up after its last game to end its engines); then ends the group.
    void run_until(const std::function<bool()>& finished, Duration limit, Duration grace);

private:
    // True when the leader has ended and no other member of the group is left.
    bool wait_for_group(Duration limit);

    pid_t pid_ = -1;
    bool leader_reaped_ = false;
    std::optional<int> exit_code_;
    bool ended_ = false;
};
