#pragma once
// folivant as its interface meets it: the program copied into a private folder (where it also
// finds its book and writes its game log), started there with pipes, in front of the fake engine
// or another engine; the fake engine's transcript shows what reached the engine.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/interface_run.h"
#include "tests/support/process_harness.h"
#include "tests/support/scratch_folder.h"

namespace folivant_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto REPLY_TIMEOUT = 20s;
constexpr auto EXIT_TIMEOUT = 30s;
constexpr std::string_view OUT_OF_BOOK = "Folivant is out of book moves. Redirecting to engine.\n";

// folivant writes the out-of-book notice after it has passed the move or "go" to the engine,
// so the engine's first lines can reach the interface before the notice. `text` with each
// notice taken out, and how many there were, for comparisons that hold in either order.
struct NoticeFree {
    std::string text;
    std::size_t notices;
    bool operator==(const NoticeFree&) const = default;
};

inline NoticeFree without_notices(std::string text)
{
    std::size_t notices = 0;
    for (std::size_t at = text.find(OUT_OF_BOOK); at != std::string::npos; at = text.find(OUT_OF_BOOK, at)) {
        text.erase(at, OUT_OF_BOOK.size());
        ++notices;
    }
    return {std::move(text), notices};
}

inline std::ostream& operator<<(std::ostream& out, const NoticeFree& value)
{
    return out << value.notices << " notice(s) besides:\n" << value.text;
}

// True while a process of that id exists and is not a zombie.
inline bool process_alive(int pid)
{
    if (pid <= 0 || kill(pid, 0) != 0) {
        return false;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string id;
    std::string name;
    std::string state;
    status >> id >> name >> state;
    return status && state != "Z";
}

// The fake engine's thinking line number `i` (lines-on=WORD), without its line end.
inline std::string thinking_line(long i)
{
    return "9 25 120 " + std::to_string(i) + " e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
}

// True when the pipe that process `pid` holds as descriptor `fd` is full: a write to it waits
// for room. Seen through a write end of our own, opened and closed again at once.
inline bool pipe_is_full(int pid, int fd)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const int pipe = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0) {
        return false;
    }
    pollfd room{pipe, POLLOUT, 0};
    const bool full = poll(&room, 1, 0) == 0;
    close(pipe);
    return full;
}

// Waits until that pipe is full.
inline bool pipe_fills(int pid, int fd, Clock::duration timeout = REPLY_TIMEOUT)
{
    const auto deadline = Clock::now() + timeout;
    while (!pipe_is_full(pid, fd)) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class FolivantRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temp.path().empty());
        folder = temp.path();
        program = folder / "folivant";
        fs::copy_file(FOLIVANT_BINARY, program);
        fs::permissions(program, fs::perms::owner_all);
    }

    void TearDown() override
    {
        run.reset();
    }

    fs::path transcript_file() const { return folder / "transcript.txt"; }
    fs::path pid_file() const { return folder / "engine.pid"; }

    // The engine argument that starts the fake engine with a transcript and a pid file and the
    // settings given (each one word of its command line, quoted when it holds a blank).
    std::string fake_engine(const std::vector<std::string>& settings = {}) const
    {
        std::string command = std::string(FAKE_ENGINE_BINARY) + " \"transcript=" + transcript_file().string() +
                              "\" \"pid=" + pid_file().string() + "\"";
        for (const std::string& setting : settings) {
            command += " \"" + setting + "\"";
        }
        return command;
    }

    // Starts folivant in its folder with these arguments.
    void start(const std::vector<std::string>& arguments)
    {
        run = std::make_unique<ChildProcess>(program.string(), arguments, folder.string());
        ASSERT_TRUE(run->started());
    }

    std::string transcript() const { return read_file(transcript_file()); }

    // Waits until the transcript holds `text`; true when it did in time.
    bool transcript_shows(std::string_view text, Clock::duration timeout = REPLY_TIMEOUT) const
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (transcript().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    int engine_pid() const
    {
        int pid = 0;
        std::ifstream(pid_file()) >> pid;
        return pid;
    }

    // Waits until the engine has written its process id.
    bool engine_started(Clock::duration timeout = REPLY_TIMEOUT) const
    {
        const auto deadline = Clock::now() + timeout;
        while (engine_pid() <= 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        return engine_pid() > 0;
    }

    // Waits for the engine to be gone.
    bool engine_gone(Clock::duration timeout = 10s) const
    {
        const auto deadline = Clock::now() + timeout;
        while (process_alive(engine_pid()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return !process_alive(engine_pid());
    }

    // Waits for folivant to end: with status 0, and with no engine left behind.
    void expect_clean_end()
    {
        const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        EXPECT_TRUE(engine_gone());
    }

    // The line the book reader writes when the folder holds no book.
    std::string no_book_line() const
    {
        return "Ruminor: cannot open book (0) " + (folder / "Ruminor.dat").string() + "\n";
    }

    // What folivant wrote after offset `from`.
    std::string output_after(std::size_t from) const { return run->output().substr(std::min(from, run->output().size())); }

    ScratchFolder temp{"folivant-run"};
    fs::path folder;
    fs::path program;
    std::unique_ptr<ChildProcess> run;
};

}  // namespace folivant_test
