// The program's own folder is found from the running file, not from the current folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/own_path.h"

namespace fs = std::filesystem;

TEST(OwnPath, IsTheFolderOfTheRunningFileWhateverTheCurrentFolder)
{
    const fs::path expected = fs::canonical("/proc/self/exe").parent_path();
    const fs::path before = fs::current_path();
    fs::current_path("/");
    const std::optional<std::string> folder = own_folder();
    fs::current_path(before);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, expected.string());
}
