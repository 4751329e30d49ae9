/*
 * Sets up the child's descriptors and session before a single posix_spawn call, and turns an error
 * from either the setup or the spawn into a DetachedStart with the system's message.
 */
#include "platform/detached_process.h"

#include <unistd.h>

#include <cstring>

#include "platform/spawn_records.h"

extern char** environ;

namespace {

constexpr int FIRST_NON_STANDARD_DESCRIPTOR = 3;

}  // namespace

DetachedStart start_detached(const std::string& program, const std::vector<std::string>& arguments)
{
    SpawnRecords setup;
    int error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, FIRST_NON_STANDARD_DESCRIPTOR);
    if (error == 0) {
        // A new session has no controlling terminal, so the child isn't tied to the one this
        // program runs on.
        error = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);
    }
    if (error != 0) {
        return DetachedStart{false, std::strerror(error)};
    }
    std::vector<char*> argv = spawn_argument_vector(nullptr, arguments);
    pid_t pid = -1;
    // The program is taken as a path, with no search through PATH. The error number is the return
    // value, not errno, so that is what strerror gets.
    error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) {
        return DetachedStart{false, std::strerror(error)};
    }
    return DetachedStart{true, {}};
}
