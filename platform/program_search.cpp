#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

bool is_executable_file(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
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
        if (is_absolute(folder)) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::optional<std::string> find_executable(const std::vector<std::string>& folders,
                                           const std::vector<std::string>& names)
{
    for (const std::string& folder : folders) {
        if (!is_absolute(folder)) {
            continue;
        }
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        for (const std::string& name : names) {
            if (is_executable_file(prefix + name)) {
                return prefix + name;
            }
        }
    }
    return std::nullopt;
}
