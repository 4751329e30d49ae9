#include "platform/detached_process.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace {

constexpr int FIRST_NON_STANDARD_DESCRIPTOR = 3;

// posix_spawn's records, released on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

DetachedStart start_detached(const std::string& program, const std::vector<std::string>& arguments)
{
    SpawnSetup setup;
    int error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, FIRST_NON_STANDARD_DESCRIPTOR);
    if (error == 0) {
        error = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);
    }
    if (error != 0) {
        return DetachedStart{false, std::strerror(error)};
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) {
        return DetachedStart{false, std::strerror(error)};
    }
    return DetachedStart{true, {}};
}
