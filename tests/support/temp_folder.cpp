/*
 * Creates a uniquely named folder; on failure path_ stays empty and the destructor removes
 * nothing.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <vector>

TempFolder::TempFolder(const std::string& prefix)
{
    const std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) {
        path_ = name.data();
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty() && !kept_) {
        // Filesystem errors land here instead of throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}
