// How folivant ends when its engine or its interface stalls: an engine's unfinished line never
// holds folivant up, a termination signal ends it whatever it waits for, the engine gets its
// grace to finish after its input closed and its last lines reach the interface, and the engine
// starts with no signal blocked.

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/adapter/folivant_run.h"

namespace folivant_test {
namespace {

using FolivantEnding = FolivantRun;

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
// A signal ends folivant after its engine's grace (3 s) at the most; this leaves room for a slow
// machine.
constexpr auto SIGNAL_END_TIMEOUT = 15s;

std::string thinking_lines(long count)
{
    std::string lines;
    for (long i = 0; i < count; ++i) {
        lines += thinking_line(i) + "\n";
    }
    return lines + "done\n";
}

// An engine line without its end is held back, never torn and never in the way of folivant's
// own lines; one that reaches the bound without an end goes out as it stands.
TEST_F(FolivantEnding, AnUnfinishedEngineLineNeverHoldsFolivantUp)
{
    struct Unfinished {
        long bytes;
        std::size_t at_least_shown;  // of its bytes, before folivant's own line
    };
    constexpr long BOUND = 8L << 20;
    for (const Unfinished unfinished : {Unfinished{2000, 0}, Unfinished{BOUND + (1L << 20), BOUND}}) {
        SCOPED_TRACE(unfinished.bytes);
        start({fake_engine({"unfinished=" + std::to_string(unfinished.bytes)})});
        const std::size_t shown_all = no_book_line().size() + unfinished.at_least_shown;
        const auto deadline = Clock::now() + REPLY_TIMEOUT;
        while (run->output().size() < shown_all && Clock::now() < deadline) {
            run->read_for(10ms);
        }
        run->write("zz\n");
        ASSERT_TRUE(run->read_until("Illegal move: zz\n", REPLY_TIMEOUT)) << run->output().size();
        const std::string shown = run->output().substr(no_book_line().size());
        const std::size_t line_start = shown.find("Illegal move: zz\n");
        EXPECT_EQ(shown.substr(0, line_start).find_first_not_of('p'), std::string::npos);
        if (unfinished.at_least_shown == 0) {
            EXPECT_EQ(line_start, 0U);
        } else {
            EXPECT_GE(line_start, unfinished.at_least_shown);
        }
        run->write("quit\n");
        expect_clean_end();
    }
}

// What stalls, and what folivant is sent meanwhile.
struct Stall {
    const char* name;
    std::vector<std::string> engine;
    std::string lines;
    bool in_engine;  // the pipe that fills is the engine's input (else folivant's output)
};

void PrintTo(const Stall& stall, std::ostream* out) { *out << stall.name; }

std::string many_lines(const std::string& first, const std::string& stem, long count)
{
    std::string lines = first;
    for (long i = 0; i < count; ++i) {
        lines += stem + std::to_string(i) + "\n";
    }
    return lines;
}

class FolivantStalled : public FolivantRun, public ::testing::WithParamInterface<Stall> {};

// SIGTERM ends folivant and its engine even while folivant waits to write to an engine that
// reads nothing, or to an interface that reads nothing (then its other writer also waits for
// its turn). Nothing of the output is read here: reading would end the wait.
TEST_P(FolivantStalled, SigtermEndsFolivantAndItsEngine)
{
    const Stall& stall = GetParam();
    start({fake_engine(stall.engine)});
    ASSERT_TRUE(engine_started());
    std::thread interface([&] { run->write(stall.lines); });
    const bool filled = stall.in_engine ? pipe_fills(engine_pid(), STANDARD_INPUT)
                                        : pipe_fills(run->pid(), STANDARD_OUTPUT);
    if (filled) {
        run->send_signal(SIGTERM);
    }
    const std::optional<ExitStatus> status = run->wait_for_exit_unread(SIGNAL_END_TIMEOUT);
    if (!status) {
        // Ends the interface's write, which may wait for folivant to read.
        run->send_signal(SIGKILL);
    }
    interface.join();
    ASSERT_TRUE(filled);
    ASSERT_TRUE(status) << "folivant still ran";
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, SIGTERM);
    EXPECT_TRUE(engine_gone());
}

INSTANTIATE_TEST_SUITE_P(
    WhateverItWaitsFor, FolivantStalled,
    ::testing::Values(Stall{"an engine that reads nothing", {"deaf"}, many_lines("", "time ", 12000), true},
                      Stall{"an interface that reads nothing",
                            {"lines-on=post", "flood-lines=200000"},
                            many_lines("post\n", "zz", 6000),
                            false}));

// After its input ends an engine still writes (a goodbye, statistics) and saves its files: it
// is not cut off at that write, and the interface gets its last lines.
TEST_F(FolivantEnding, TheEngineFinishesAfterItsInputEnds)
{
    for (const bool by_quit : {true, false}) {
        SCOPED_TRACE(by_quit ? "quit" : "end of input");
        const fs::path saved = folder / (by_quit ? "quit.txt" : "eof.txt");
        start({fake_engine({"goodbye=" + saved.string()})});
        run->write("xboard\n");
        ASSERT_TRUE(transcript_shows("xboard\n"));
        if (by_quit) {
            run->write("quit\n");
        } else {
            run->close_input();
        }
        expect_clean_end();
        EXPECT_EQ(run->output(), no_book_line() + "saving\nsaved\n");
        EXPECT_EQ(read_file(saved), "learned\n");
    }
}

// A whole session piped in at once: the engine answers every line before it sees the end of its
// input, and folivant passes the answers on.
TEST_F(FolivantEnding, APipedSessionGetsTheEnginesAnswers)
{
    start({fake_engine({"protover=feature ping=1 done=1"})});
    run->write("xboard\nprotover 2\nping 1\nnew\nping 2\nquit\n");
    run->close_input();
    expect_clean_end();
    EXPECT_EQ(run->output(), no_book_line() + "feature ping=1 done=1\npong 1\npong 2\n");
}

// The engine ended in book mode while the interface read nothing, so its last lines wait in the
// pipes: at "quit" they all reach the interface. Several run side by side, and each is sent
// "quit" before any is read, so the close begins while those lines still wait.
TEST_F(FolivantEnding, AnEngineThatEndedInBookModeHasAllItWroteRelayedAtQuit)
{
    constexpr long LINES = 7000;
    constexpr int RUNS = 10;
    const std::string engine = fake_engine({"lines-on=post", "flood-lines=" + std::to_string(LINES), "die-after=1"});
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 0; i < RUNS; ++i) {
        runs.push_back(std::make_unique<ChildProcess>(program.string(), std::vector<std::string>{engine}, folder.string()));
        runs.back()->write("post\n");
    }
    for (const std::unique_ptr<ChildProcess>& each : runs) {
        ASSERT_TRUE(pipe_fills(each->pid(), STANDARD_OUTPUT));
    }
    for (const std::unique_ptr<ChildProcess>& each : runs) {
        each->write("quit\n");
    }
    const std::string expected = no_book_line() + thinking_lines(LINES);
    for (const std::unique_ptr<ChildProcess>& each : runs) {
        const std::optional<ExitStatus> status = each->wait_for_exit(EXIT_TIMEOUT);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0);
        EXPECT_TRUE(each->output() == expected) << each->output().size() << " bytes of " << expected.size();
    }
}

// folivant blocks SIGTERM and SIGHUP for a thread of its own and ignores SIGPIPE and SIGINT;
// none of that may reach the engine, which must end on them as usual.
TEST_F(FolivantEnding, TheEngineStartsWithNoSignalBlockedOrIgnored)
{
    start({fake_engine()});
    run->write("xboard\n");
    ASSERT_TRUE(transcript_shows("xboard\n"));
    std::ifstream status("/proc/" + std::to_string(engine_pid()) + "/status");
    std::string line;
    std::uint64_t blocked = ~0ULL;
    std::uint64_t ignored = ~0ULL;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        std::string mask;
        fields >> key >> mask;
        if (key == "SigBlk:") {
            blocked = std::stoull(mask, nullptr, 16);
        } else if (key == "SigIgn:") {
            ignored = std::stoull(mask, nullptr, 16);
        }
    }
    const auto bit = [](int signal_number) { return 1ULL << (signal_number - 1); };
    EXPECT_EQ(blocked, 0U);
    EXPECT_EQ(ignored & (bit(SIGPIPE) | bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP)), 0U);
    run->write("quit\n");
    expect_clean_end();
}

}  // namespace
}  // namespace folivant_test
