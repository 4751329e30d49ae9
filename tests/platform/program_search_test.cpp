// Program search looks in the given absolute folders, every name in a folder before the next
// folder, and never in the current folder.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/program_search.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class ProgramSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path().empty());
        folder = scratch.path();
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "";
    }
    void TearDown() override
    {
        setenv("PATH", saved_path.c_str(), 1);
    }

    fs::path make_file(const fs::path& relative, bool executable)
    {
        const fs::path file = folder / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return file;
    }

    ScratchFolder scratch{"program-search"};
    fs::path folder;
    std::string saved_path;
};

TEST_F(ProgramSearchTest, FindsTheFirstExecutableByFolderThenName)
{
    make_file("a/second", true);
    make_file("a/first", false);
    make_file("b/first", true);
    fs::create_directories(folder / "c" / "first");
    const std::vector<std::string> names = {"first", "second"};
    EXPECT_EQ(find_executable({(folder / "a").string(), (folder / "b").string()}, names),
              (folder / "a" / "second").string());
    EXPECT_EQ(find_executable({(folder / "c").string(), (folder / "b").string() + "/"}, names),
              (folder / "b" / "first").string());
    EXPECT_FALSE(find_executable({(folder / "c").string()}, {"first"}).has_value());
}

TEST_F(ProgramSearchTest, NeverLooksInTheCurrentFolder)
{
    make_file("here/tool", true);
    const fs::path before = fs::current_path();
    fs::current_path(folder / "here");
    setenv("PATH", (":.:here:" + (folder / "bin").string()).c_str(), 1);
    const std::vector<std::string> folders = absolute_path_folders();
    const std::optional<std::string> found = find_executable({"", ".", "here"}, {"tool"});
    fs::current_path(before);
    EXPECT_EQ(folders, (std::vector<std::string>{(folder / "bin").string()}));
    EXPECT_FALSE(found.has_value());
}

}  // namespace
