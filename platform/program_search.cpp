/*
 * Joins each folder with each name in nested loops and stats the result: the first regular file
 * that passes the execute check ends the search, and the first that fails it is kept as the
 * fallback answer. Both the PATH splitter and the search drop folders that don't begin with a
 * slash, so the current folder never decides the outcome.
 */
#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// A regular file at `path`, with why it cannot be run (empty when it can).
std::optional<FoundProgram> regular_file(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    FoundProgram found{path, {}};
    if (access(path.c_str(), X_OK) != 0) {
        // Read errno straight after access(), before another call can overwrite it.
        found.problem = std::strerror(errno);
    }
    return found;
}

bool is_absolute(const std::string& folder)
{
    return !folder.empty() && folder.front() == '/';
}

}  // namespace

std::vector<std::string> absolute_path_folders()
{
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return folders;
    }
    std::stringstream entries{std::string(path)};
    std::string folder;
    while (std::getline(entries, folder, ':')) {
        // A PATH of "/bin::lib" splits into "/bin", "" and "lib"; only "/bin" is kept.
        if (is_absolute(folder)) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::optional<FoundProgram> find_program_file(const std::vector<std::string>& folders,
                                              const std::vector<std::string>& names)
{
    std::optional<FoundProgram> unusable;
    for (const std::string& folder : folders) {
        if (!is_absolute(folder)) {
            continue;
        }
        // The check above rules out an empty folder, which back() needs.
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        for (const std::string& name : names) {
            std::optional<FoundProgram> found = regular_file(prefix + name);
            if (found && found->problem.empty()) {
                return found;
            }
            if (found && !unusable) {
                unusable = std::move(found);
            }
        }
    }
    return unusable;
}
