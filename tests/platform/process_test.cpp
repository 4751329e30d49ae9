// Child processes on pipes: started without a shell from an argument vector, in a folder, in a
// process group of their own; timed waits; kill and reap.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fd_io.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Starts real programs with spawn_with_pipes and checks their pipes, arguments, folder, signal
// handling and end. A SpawnedChild holds the child's input, its output and the process handle; the
// tests write to the first, read the second until the child closes it, then wait for the exit
// code. The handle becomes invalid once the child is reaped. The limit here is generous, so a slow
// machine does not fail a test, yet a hanging child does not block it forever.
constexpr int TEST_WAIT_MS = 10000;

// Everything the child writes until it closes its output.
std::string read_all(const UniqueFd& from)
{
    std::string text;
    char buffer[256];
    std::size_t got = 0;
    while (read_some(from.get(), buffer, got) == ReadResult::DATA) {
        text.append(buffer, got);
    }
    return text;
}

// Signal 0 checks for the process without sending anything. A zombie still counts as existing.
bool process_exists(int pid)
{
    return kill(pid, 0) == 0;
}

TEST(SpawnWithPipes, TalksThroughBothPipesAndMergesErrorOutput)
{
    SpawnedChild child;
    // The fields are program, arguments and folder; "sh" is looked up in PATH, and an empty folder
    // asks for no particular one.
    ASSERT_EQ(spawn_with_pipes({"sh", {"-c", "read line; echo \"got $line\"; echo oops >&2"}, ""}, child), SpawnError::NONE);
    ASSERT_TRUE(write_all(child.to_child.get(), "hello\n"));
    child.to_child.reset();
    EXPECT_EQ(read_all(child.from_child), "got hello\noops\n");
    EXPECT_EQ(child.process.wait_for_exit(TEST_WAIT_MS), 0);
    EXPECT_FALSE(child.process.valid());
}

TEST(SpawnWithPipes, PassesArgumentsUnchangedWithoutAShell)
{
    SpawnedChild child;
    // A shell would expand $HOME and * and remove the quotes; the output shows that they arrive as
    // given.
    ASSERT_EQ(spawn_with_pipes({"/bin/echo", {"a b", "$HOME", "*", "\"q\""}, ""}, child), SpawnError::NONE);
    EXPECT_EQ(read_all(child.from_child), "a b $HOME * \"q\"\n");
    EXPECT_EQ(child.process.wait_for_exit(TEST_WAIT_MS), 0);
}

TEST(SpawnWithPipes, StartsInTheFolderGiven)
{
    char pattern[] = "/tmp/folivant-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    SpawnedChild child;
    ASSERT_EQ(spawn_with_pipes({"/bin/pwd", {}, pattern}, child), SpawnError::NONE);
    // Symbolic links are resolved in case the temporary folder is reached through one.
    EXPECT_EQ(read_all(child.from_child), fs::canonical(pattern).string() + "\n");
    EXPECT_EQ(child.process.wait_for_exit(TEST_WAIT_MS), 0);
    fs::remove_all(pattern);
}

TEST(SpawnWithPipes, AMissingProgramOrFolderIsAFailedStart)
{
    SpawnedChild child;
    EXPECT_EQ(spawn_with_pipes({"/nonexistent/engine", {}, ""}, child), SpawnError::START);
    EXPECT_EQ(spawn_with_pipes({"no-such-program-on-path-xyz", {}, ""}, child), SpawnError::START);
    // Here the program exists and the folder does not, which must be reported the same way as a
    // missing program.
    EXPECT_EQ(spawn_with_pipes({"/bin/pwd", {}, "/nonexistent/folder"}, child), SpawnError::START);
    EXPECT_FALSE(child.process.valid());
}

TEST(SpawnWithPipes, TheChildGetsDefaultSignalHandlingBack)
{
    // An ignored signal stays ignored across exec, so the child would print "survived" unless the
    // handling is reset for it.
    std::signal(SIGPIPE, SIG_IGN);
    SpawnedChild child;
    ASSERT_EQ(spawn_with_pipes({"sh", {"-c", "kill -PIPE $$; echo survived"}, ""}, child), SpawnError::NONE);
    EXPECT_EQ(read_all(child.from_child), "");
    // Death by a signal is reported as 128 plus its number, the shell's convention: 141 for
    // SIGPIPE, which is 13.
    EXPECT_EQ(child.process.wait_for_exit(TEST_WAIT_MS), 128 + SIGPIPE);
    std::signal(SIGPIPE, SIG_DFL);
}

TEST(ProcessHandle, WaitsNoLongerThanAskedThenKillsTheWholeGroup)
{
    char pattern[] = "/tmp/folivant-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path pid_file = fs::path(pattern) / "grandchild";
    SpawnedChild child;
    // The shell writes the number of its background sleep before it prints "started", then waits,
    // so both processes are alive when the test goes on.
    const std::string script = "sleep 60 & echo $! > '" + pid_file.string() + "'; echo started; wait";
    ASSERT_EQ(spawn_with_pipes({"sh", {"-c", script}, ""}, child), SpawnError::NONE);
    char byte = 0;
    // One byte of "started" proves that the number is already in the file.
    ASSERT_EQ(read_byte(child.from_child.get(), byte), ReadResult::DATA);
    int grandchild = 0;
    std::ifstream(pid_file) >> grandchild;
    ASSERT_GT(grandchild, 0);

    const auto start = Clock::now();
    // No value means that the time ran out; the child keeps running and the handle stays valid.
    EXPECT_FALSE(child.process.wait_for_exit(200).has_value());
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_TRUE(child.process.valid());
    child.process.kill_and_reap();
    EXPECT_FALSE(child.process.valid());
    // The grandchild is gone too (it may linger for a moment as a zombie of init).
    const auto deadline = Clock::now() + 5s;
    while (process_exists(grandchild) && Clock::now() < deadline) {
        // The line begins with number, name and state. The name "(sleep)" has no blank, so reading
        // by words finds the state. A failed read means the process has gone.
        std::ifstream status("/proc/" + std::to_string(grandchild) + "/stat");
        std::string pid_text, name, state;
        status >> pid_text >> name >> state;
        if (state == "Z" || !status) {
            break;
        }
    }
    // Read afresh, because the loop may also have ended by its deadline or by the process
    // vanishing.
    std::ifstream status("/proc/" + std::to_string(grandchild) + "/stat");
    std::string pid_text, name, state;
    status >> pid_text >> name >> state;
    EXPECT_TRUE(!status || state == "Z") << state;
    fs::remove_all(pattern);
}

TEST(ProcessHandle, DestroyingItKillsAndReapsARunningChild)
{
    int pid = 0;
    {
        SpawnedChild child;
        ASSERT_EQ(spawn_with_pipes({"sleep", {"60"}, ""}, child), SpawnError::NONE);
        pid = child.process.pid();
        EXPECT_TRUE(process_exists(pid));
    }
    // The number must be unknown to the system right after the scope ends; a child killed but not
    // reaped would still be found.
    EXPECT_FALSE(process_exists(pid));
}

}  // namespace
