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

// Each test builds a small tree of files in a scratch folder, then asks the search which of them
// it would pick. The fixture keeps the root of that tree, make_file decides whether an entry can
// be executed, and results are compared as whole path strings. PATH belongs to the whole process
// and one test replaces it, so it is saved before each test and written back after it.
class ProgramSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path().empty());
        folder = scratch.path();
        const char* path = std::getenv("PATH");
        // getenv returns null when PATH is unset, and a std::string must not be built from null.
        // The text is copied because a later setenv may change what the pointer refers to.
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
        // The unnamed stream is closed at the end of this statement, so the content is written
        // before the permissions change.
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
    // "first" leads the list of names but cannot be run in folder a, so a/second must win over the
    // runnable b/first.
    make_file("a/first", false);
    make_file("b/first", true);
    // A folder normally has execute permission too, so the permission alone must not make it a
    // match.
    fs::create_directories(folder / "c" / "first");
    const std::vector<std::string> names = {"first", "second"};
    const std::optional<FoundProgram> in_a = find_program_file({(folder / "a").string(), (folder / "b").string()}, names);
    ASSERT_TRUE(in_a.has_value());
    EXPECT_EQ(in_a->path, (folder / "a" / "second").string());
    EXPECT_EQ(in_a->problem, "");
    // The slash at the end of folder b must not show up doubled in the path found.
    const std::optional<FoundProgram> in_b =
        find_program_file({(folder / "c").string(), (folder / "b").string() + "/"}, names);
    ASSERT_TRUE(in_b.has_value());
    EXPECT_EQ(in_b->path, (folder / "b" / "first").string());
    EXPECT_FALSE(find_program_file({(folder / "c").string()}, {"first"}).has_value());
}

// A file that is there but cannot be run is named with the reason, unless a runnable one is
// found after it.
TEST_F(ProgramSearchTest, AFileThatCannotRunIsNamedWithTheReason)
{
    make_file("a/tool", false);
    make_file("b/tool.exe", false);
    make_file("c/tool", true);
    // Neither file can be run here. The one reported is a/tool, although "tool.exe" is the earlier
    // name, because folder a comes first.
    const std::vector<std::string> names = {"tool.exe", "tool"};
    const std::optional<FoundProgram> unusable =
        find_program_file({(folder / "a").string(), (folder / "b").string()}, names);
    ASSERT_TRUE(unusable.has_value());
    EXPECT_EQ(unusable->path, (folder / "a" / "tool").string());
    EXPECT_EQ(unusable->problem, "Permission denied");
    const std::optional<FoundProgram> runnable =
        find_program_file({(folder / "a").string(), (folder / "c").string()}, names);
    ASSERT_TRUE(runnable.has_value());
    EXPECT_EQ(runnable->path, (folder / "c" / "tool").string());
    EXPECT_EQ(runnable->problem, "");
}

TEST_F(ProgramSearchTest, NeverLooksInTheCurrentFolder)
{
    make_file("here/tool", true);
    const fs::path before = fs::current_path();
    fs::current_path(folder / "here");
    // An empty entry in PATH means the current folder, as "." does, and "here" is relative. Only
    // the absolute entry may remain, and it is kept although no bin folder was created.
    setenv("PATH", (":.:here:" + (folder / "bin").string()).c_str(), 1);
    const std::vector<std::string> folders = absolute_path_folders();
    const std::optional<FoundProgram> found = find_program_file({"", ".", "here"}, {"tool"});
    // The current folder is shared by the whole process, so it is put back before the results are
    // checked.
    fs::current_path(before);
    EXPECT_EQ(folders, (std::vector<std::string>{(folder / "bin").string()}));
    EXPECT_FALSE(found.has_value());
}

}  // namespace
