/*
 * Starts external programs for a test, watches them, and ends them together with the processes
 * they start. A VirtualDisplay supplies the display name that interface_environment puts into the
 * environment, and a ProcessGroup spawns the program with it, so the display has to outlive the
 * group. run_until polls the leader and the caller's condition, then hands over to end_all, which
 * the destructor also calls. pid_, leader_reaped_ and ended_ record how far this has gone, so that
 * the leader is reaped once and the group is signalled in one round only.
 */
#include "tests/support/interface_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<fs::path> find_program(const std::string& name)
{
    // These folders are searched after PATH, so a program found on PATH wins.
    std::string search = "/usr/games:/usr/local/bin:/usr/bin";
    if (const char* path = std::getenv("PATH")) {
        search = std::string(path) + ":" + search;
    }
    std::stringstream directories(search);
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const fs::path candidate = fs::path(directory) / name;
        if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& replaced)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        const bool replace = std::any_of(replaced.begin(), replaced.end(), [&](const auto& r) { return r.first == name; });
        // Inherited entries with a replaced name are dropped before the new ones are appended;
        // otherwise the name would occur twice and a lookup could find the old value.
        if (!replace) {
            result.push_back(text);
        }
    }
    for (const auto& [name, value] : replaced) {
        result.push_back(name + "=" + value);
    }
    return result;
}

std::vector<std::string> interface_environment(const VirtualDisplay& display, const std::filesystem::path& folder)
{
    return environment_with({
        {"DISPLAY", display.name()},
        {"HOME", folder.string()},
        {"ASAN_OPTIONS", sanitizer_options("ASAN_OPTIONS", folder)},
        {"UBSAN_OPTIONS", sanitizer_options("UBSAN_OPTIONS", folder)},
    });
}

std::string sanitizer_options(const char* variable, const fs::path& directory)
{
    const char* current = std::getenv(variable);
    std::string options = current != nullptr ? current : "";
    if (!options.empty()) {
        options += ":";
    }
    // Inherited options stay in front, joined by a colon: "a=1" becomes "a=1:log_path=" followed
    // by the path.
    return options + "log_path=" + (directory / "sanitizer").string();
}

VirtualDisplay::VirtualDisplay(const std::string& screen)
{
    const std::optional<fs::path> xvfb = find_program("Xvfb");
    if (!xvfb) {
        return;
    }
    // The server picks a free display and reports its number on the descriptor given.
    server_.emplace(xvfb->string(), std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen});
    // The line end shows that the whole number has arrived. On a failed start or a timeout name_
    // stays empty, which is how callers learn of it.
    if (!server_->started() || !server_->read_until("\n", std::chrono::milliseconds(30000))) {
        return;
    }
    // The output still carries its line end: "99\n" becomes ":99".
    std::string number = server_->output();
    number.erase(std::remove_if(number.begin(), number.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
                 number.end());
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

std::string VirtualDisplay::errors() const
{
    return server_ ? server_->errors() : "Xvfb not found: run tools/install-deps";
}

ProcessGroup::ProcessGroup(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const fs::path& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so standard output already points at the log here and
    // both streams share one file position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid, which is why kill(-pid_) reaches
    // the whole group.
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> args;
    for (const std::string& word : argv) {
        args.push_back(const_cast<char*>(word.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) {
        env.push_back(const_cast<char*>(entry.c_str()));
    }
    env.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv must be non-empty and begin with a path. On
    // failure pid_ stays -1, and the other methods then have nothing to wait for or signal.
    if (posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), env.data()) == 0) {
        pid_ = pid;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ProcessGroup::~ProcessGroup()
{
    end_all(3s);
}

bool ProcessGroup::leader_ended()
{
    // A program that never started counts as ended, and a reaped pid is not waited for again,
    // since the system may reuse it.
    if (pid_ <= 0 || leader_reaped_) {
        return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        leader_reaped_ = true;
        // After death by a signal the exit code stays empty, though the leader still counts as
        // ended.
        if (WIFEXITED(status)) {
            exit_code_ = WEXITSTATUS(status);
        }
    }
    return leader_reaped_;
}

void ProcessGroup::run_until(const std::function<bool()>& finished, Duration limit, Duration grace)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto POLL_INTERVAL = std::chrono::milliseconds(500);
    constexpr auto END_GRACE = std::chrono::seconds(5);
    const auto deadline = Clock::now() + limit;
    std::optional<Clock::time_point> finished_at;
    while (Clock::now() < deadline && !leader_ended()) {
        // The condition is latched: once it has held it is not asked again, and the grace period
        // runs from that moment.
        if (!finished_at && finished()) {
            finished_at = Clock::now();
        }
        if (finished_at && Clock::now() - *finished_at > grace) {
            break;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    end_all(END_GRACE);
}

void ProcessGroup::end_all(Duration grace)
{
    if (pid_ <= 0 || ended_) {
        return;
    }
    // Set before any waiting, so a later call, such as the destructor's after run_until, returns
    // at once.
    ended_ = true;
    if (!wait_for_group(grace)) {
        kill(-pid_, SIGTERM);
        if (!wait_for_group(3s)) {
            kill(-pid_, SIGKILL);
        }
    }
    // After SIGKILL the leader may not have been collected yet; this blocking wait keeps it from
    // staying a zombie.
    if (!leader_reaped_) {
        waitpid(pid_, nullptr, 0);
        leader_reaped_ = true;
    }
}

bool ProcessGroup::wait_for_group(Duration limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Signal 0 delivers nothing and fails once the group has no members. The leader is reaped
        // first because an unreaped zombie would still count as a member.
        if (leader_ended() && kill(-pid_, 0) != 0) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    // One last look after the deadline catches a group that ended during the final sleep.
    return leader_ended() && kill(-pid_, 0) != 0;
}
