// A detached start reports why a program could not be started, in the system's words.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/detached_process.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Tries to start three files that cannot run and checks that start_detached returns the matching
// system error text instead of reporting a start. Each file is prepared to fail for a different
// reason.
TEST(DetachedProcess, ReportsWhyAProgramCannotStart)
{
    const ScratchFolder scratch("detached-process");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path& folder = scratch.path();
    const fs::path text = folder / "not-a-program";
    std::ofstream(text) << "plain text\n";
    // Execute permission lets the start get as far as the content, which is no known program
    // format; without it the reason would be "Permission denied".
    fs::permissions(text, fs::perms::owner_all);
    const fs::path unreadable = folder / "no-permission";
    // Left without execute permission, although its content is a script.
    std::ofstream(unreadable) << "#!/bin/sh\n";

    const struct {
        fs::path program;
        const char* reason;
    } cases[] = {
        {folder / "missing", "No such file or directory"},
        {text, "Exec format error"},
        {unreadable, "Permission denied"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.program);
        const DetachedStart start = start_detached(test.program.string(), {"name"});
        EXPECT_FALSE(start.started);
        EXPECT_EQ(start.reason, test.reason);
    }
}

}  // namespace
