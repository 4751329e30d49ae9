// folivant's engine link through pipes: the engine's lines reach the interface unchanged, the
// game is handed to the engine when the book has no move, the relay gives the interface back to
// book mode after "new", and the engine is ended at the close in every way it can behave.

#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/adapter/folivant_run.h"

namespace folivant_test {
namespace {

using FolivantRelay = FolivantRun;

TEST_F(FolivantRelay, EngineLinesReachTheInterfaceFromTheStart)
{
    start({fake_engine({"greet=feature myname=\\\"fake\\\" done=1"})});
    EXPECT_TRUE(run->read_until("feature myname=\"fake\" done=1\n", REPLY_TIMEOUT));
    run->write("xboard\nprotover 2\n");
    EXPECT_TRUE(transcript_shows("xboard\nprotover 2\n"));
    run->write("quit\n");
    expect_clean_end();
    // "quit" in book mode ends the engine by closing its input: it is never sent.
    EXPECT_EQ(transcript(), "xboard\nprotover 2\n");
}

TEST_F(FolivantRelay, InterruptsFromTheInterfaceAreIgnored)
{
    start({fake_engine({"go=move e7e5"})});
    // Once the engine hears from it, folivant is past its start-up.
    run->write("xboard\n");
    ASSERT_TRUE(transcript_shows("xboard\n"));
    ASSERT_TRUE(run->send_signal(SIGINT));
    run->write("go\n");
    ASSERT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT)) << run->output();
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT)) << run->output();
    ASSERT_TRUE(run->send_signal(SIGINT));
    run->write("quit\n");
    expect_clean_end();
    EXPECT_EQ(transcript(), "xboard\ngo\nquit\nnew\n");
}

TEST_F(FolivantRelay, HandsTheGameOverAndComesBackAfterNew)
{
    start({fake_engine({"go=move e7e5"})});
    // Without a book the first move leaves it.
    run->write("e2e4\n");
    ASSERT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT)) << run->output();
    EXPECT_EQ(without_notices(run->output()), without_notices(no_book_line() + std::string(OUT_OF_BOOK) + "move e7e5\n"));
    EXPECT_TRUE(transcript_shows("force\ne2e4\ngo\n"));

    // In engine mode every byte goes to the engine as it is, leading blanks and all; the line
    // after "new" in the same write stays for book mode.
    run->write("  new\ntime 100\nd2d4\nnew\nst 10\n");
    ASSERT_TRUE(run->read_until("Illegal move: st 10\n", REPLY_TIMEOUT)) << run->output();
    EXPECT_TRUE(transcript_shows("force\ne2e4\ngo\n  new\ntime 100\nd2d4\nnew\nnew\n"));
    EXPECT_EQ(transcript(), "force\ne2e4\ngo\n  new\ntime 100\nd2d4\nnew\nnew\n");

    // A fresh game in book mode: out of book again at once.
    const std::size_t before = run->output().size();
    run->write("d2d4\n");
    ASSERT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT, before));
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT, before));
    EXPECT_EQ(without_notices(output_after(before)), without_notices(std::string(OUT_OF_BOOK) + "move e7e5\n"));
    run->close_input();
    expect_clean_end();
    // The end of input in engine mode still sends "new" before the close.
    EXPECT_EQ(transcript(), "force\ne2e4\ngo\n  new\ntime 100\nd2d4\nnew\nnew\nforce\nd2d4\ngo\nnew\n");
}

TEST_F(FolivantRelay, QuitInEngineModeReachesTheEngine)
{
    start({fake_engine()});
    run->write("go\n");
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
    run->write("quit\nxboard\n");
    expect_clean_end();
    const std::string text = transcript();
    EXPECT_TRUE(text == "go\nquit\nnew\n" || text == "go\nquit\n") << text;
}

TEST_F(FolivantRelay, EngineOutputPassesUnchangedWhateverItHolds)
{
    constexpr int LINES = 20000;
    start({fake_engine({"flood-on=go", "flood-lines=" + std::to_string(LINES)})});
    run->write("go\n");
    const std::string last = "line " + std::to_string(LINES - 1) + "\n";
    ASSERT_TRUE(run->read_until(last, 120s)) << run->output().size();
    std::string expected = no_book_line() + std::string(OUT_OF_BOOK) + std::string(1 << 20, 'x') + "\n%s%n%s%n\n" +
                           std::string("nul\0byte\n", 9);
    for (int i = 0; i < LINES; ++i) {
        expected += "line " + std::to_string(i) + "\n";
    }
    run->read_for(200ms);
    // The tail without a line end is held back.
    EXPECT_TRUE(without_notices(run->output()) == without_notices(expected)) << "got " << run->output().size() << " bytes, expected " << expected.size();
    run->write("quit\n");
    ASSERT_TRUE(run->wait_for_exit(EXIT_TIMEOUT));
}

// The engine's lines pour out while folivant answers lines of its own in book mode: each line
// the interface reads is one of the two kinds, whole, and each arrives once, in order. Thinking
// lines come many to a write; a megabyte line goes out in pieces.
TEST_F(FolivantRelay, EngineLinesAndItsOwnLinesNeverTearEachOther)
{
    constexpr long THINKING_LINES = 200000;
    constexpr long NUMBERED_LINES = 20000;
    constexpr long OWN_LINES = 3000;
    struct Flood {
        const char* name;
        std::vector<std::string> settings;
        std::vector<std::string> engine_lines;  // without their line ends
    };
    std::vector<Flood> floods = {
        {"thinking lines", {"lines-on=post", "flood-lines=" + std::to_string(THINKING_LINES)}, {}},
        {"a megabyte line first", {"flood-on=post", "flood-lines=" + std::to_string(NUMBERED_LINES)},
         {std::string(1 << 20, 'x'), "%s%n%s%n", std::string("nul\0byte", 8)}},
    };
    for (long i = 0; i < THINKING_LINES; ++i) {
        floods[0].engine_lines.push_back(thinking_line(i));
    }
    floods[0].engine_lines.push_back("done");
    for (long i = 0; i < NUMBERED_LINES; ++i) {
        floods[1].engine_lines.push_back("line " + std::to_string(i));
    }
    std::string unknown;
    for (long i = 0; i < OWN_LINES; ++i) {
        unknown += "zz" + std::to_string(i) + "\n";
    }
    const std::string last_own = "Illegal move: zz" + std::to_string(OWN_LINES - 1) + "\n";

    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.name);
        start({fake_engine(flood.settings)});
        run->write("post\n" + unknown);
        ASSERT_TRUE(run->read_until(flood.engine_lines.back() + "\n", 120s)) << run->output().size();
        ASSERT_TRUE(run->read_until(last_own, REPLY_TIMEOUT)) << run->output().size();
        run->write("quit\n");
        expect_clean_end();

        std::istringstream lines(run->output());
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line + "\n", no_book_line());
        std::size_t engine_next = 0;
        long own_next = 0;
        long torn = 0;
        while (std::getline(lines, line)) {
            if (engine_next < flood.engine_lines.size() && line == flood.engine_lines[engine_next]) {
                ++engine_next;
            } else if (own_next < OWN_LINES && line == "Illegal move: zz" + std::to_string(own_next)) {
                ++own_next;
            } else if (++torn <= 5) {
                ADD_FAILURE() << "line " << line.substr(0, 200) << " where engine line " << engine_next
                              << " or own line " << own_next << " was due";
            }
        }
        EXPECT_EQ(torn, 0);
        EXPECT_EQ(engine_next, flood.engine_lines.size());
        EXPECT_EQ(own_next, OWN_LINES);
    }
}

// An engine that ends right after its last lines: they all reach the interface before folivant
// ends in turn. The loss was a race, so each ending is run many times.
TEST_F(FolivantRelay, AnEngineThatEndsHasAllItWroteRelayedFirst)
{
    constexpr long FLOOD_LINES = 20000;
    std::string flood = no_book_line() + std::string(OUT_OF_BOOK);
    for (long i = 0; i < FLOOD_LINES; ++i) {
        flood += thinking_line(i) + "\n";
    }
    flood += "done\n";
    struct Ending {
        const char* name;
        std::vector<std::string> settings;
        std::string interface_sees;
        int runs;
    };
    const std::vector<Ending> endings = {
        {"a move, then the end", {"go=move e7e5", "die-after=1"},
         no_book_line() + std::string(OUT_OF_BOOK) + "move e7e5\n", 300},
        {"a flood, then the end", {"lines-on=go", "flood-lines=" + std::to_string(FLOOD_LINES), "die-after=1"}, flood,
         40},
    };
    // Runs side by side, a few at a time, keep the many runs short.
    constexpr int AT_ONCE = 10;
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        int lost = 0;
        for (int first = 0; first < ending.runs && lost == 0; first += AT_ONCE) {
            std::vector<std::unique_ptr<ChildProcess>> runs;
            for (int i = 0; i < AT_ONCE; ++i) {
                runs.push_back(std::make_unique<ChildProcess>(program.string(),
                                                              std::vector<std::string>{fake_engine(ending.settings)},
                                                              folder.string()));
                runs.back()->write("go\n");
            }
            for (const std::unique_ptr<ChildProcess>& each : runs) {
                const std::optional<ExitStatus> status = each->wait_for_exit(EXIT_TIMEOUT);
                ASSERT_TRUE(status);
                EXPECT_EQ(status->code, 0);
                const std::string& seen = each->output();
                if (without_notices(seen) != without_notices(ending.interface_sees) && ++lost == 1) {
                    ADD_FAILURE() << "a run got " << seen.size() << " bytes of " << ending.interface_sees.size()
                                  << ", ending " << seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 80));
                }
            }
        }
        EXPECT_EQ(lost, 0);
    }
}

TEST_F(FolivantRelay, OverlongInterfaceLinesReachTheEngineWhole)
{
    start({fake_engine()});
    run->write("go\n");
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
    const std::string long_line = "setboard " + std::string(5000, 'k') + "\n";
    run->write(long_line + "new\n");
    ASSERT_TRUE(transcript_shows("new\nnew\n"));
    EXPECT_EQ(transcript(), "go\n" + long_line + "new\nnew\n");
    // Back in book mode an overlong line is read as pieces of 255 bytes.
    const std::size_t before = run->output().size();
    run->write(std::string(300, 'z') + "\n");
    ASSERT_TRUE(run->read_until("Illegal move: " + std::string(45, 'z') + "\n", REPLY_TIMEOUT, before));
    EXPECT_EQ(output_after(before), "Illegal move: " + std::string(255, 'z') + "Illegal move: " + std::string(45, 'z') + "\n");
    run->close_input();
    ASSERT_TRUE(run->wait_for_exit(EXIT_TIMEOUT));
}

TEST_F(FolivantRelay, AnEngineThatNeverEndsIsKilledAfterItsGrace)
{
    start({fake_engine({"ignore-eof"})});
    run->write("xboard\n");
    ASSERT_TRUE(transcript_shows("xboard\n"));
    const auto start_of_close = Clock::now();
    run->write("quit\n");
    expect_clean_end();
    const auto took = Clock::now() - start_of_close;
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 15s);
}

struct EndingSignal {
    int signal;
    const char* lines;  // what the interface sent before: leaves folivant in book or engine mode
};

void PrintTo(const EndingSignal& ending, std::ostream* out)
{
    *out << strsignal(ending.signal) << " after " << ending.lines;
}

class FolivantEndedBySignal : public FolivantRun, public ::testing::WithParamInterface<EndingSignal> {};

// An engine that stays after its input ends must not outlive folivant when folivant is ended,
// even when folivant is killed and has no say.
TEST_P(FolivantEndedBySignal, TakesItsEngineWithIt)
{
    start({fake_engine({"ignore-eof"})});
    run->write(GetParam().lines);
    ASSERT_TRUE(transcript_shows(GetParam().lines));
    ASSERT_TRUE(run->send_signal(GetParam().signal));
    const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, GetParam().signal);
    EXPECT_TRUE(engine_gone());
    if (process_alive(engine_pid())) {
        kill(engine_pid(), SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(TerminationInEitherMode, FolivantEndedBySignal,
                         ::testing::Values(EndingSignal{SIGTERM, "xboard\n"}, EndingSignal{SIGHUP, "go\n"},
                                           EndingSignal{SIGKILL, "go\n"}));

struct EngineDeath {
    const char* name;
    std::vector<std::string> settings;
    std::string lines;  // sent before the move that leaves the book
};

TEST_F(FolivantRelay, AnEngineThatEndsEndsTheAdapterPromptly)
{
    const std::vector<EngineDeath> deaths = {
        {"dies in book mode", {"die-after=1"}, "xboard\n"},
        {"closes its output", {"close-output"}, ""},
    };
    for (const EngineDeath& death : deaths) {
        SCOPED_TRACE(death.name);
        std::error_code ignored;
        fs::remove(transcript_file(), ignored);
        fs::remove(pid_file(), ignored);
        start({fake_engine(death.settings)});
        run->write(death.lines);
        if (!death.lines.empty()) {
            ASSERT_TRUE(engine_gone());
        }
        run->write("e2e4\n");
        expect_clean_end();
    }
}

TEST_F(FolivantRelay, AnEngineThatDiesInEngineModeEndsTheAdapter)
{
    // "go" is the first line, the fourth kills it.
    start({fake_engine({"die-after=4"})});
    run->write("go\n");
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
    run->write("time 1\notim 1\nusermove e2e4\n");
    expect_clean_end();
}

TEST_F(FolivantRelay, TracesBothDirectionsOnlyWhenAsked)
{
    const fs::path trace = folder / "trace.txt";
    ASSERT_EQ(setenv("FOLIVANT_TRACE", trace.c_str(), 1), 0);
    start({fake_engine({"go=move e7e5"})});
    unsetenv("FOLIVANT_TRACE");
    run->write("go\n");
    ASSERT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT));
    run->write("ping 7\nnew\n");
    ASSERT_TRUE(run->read_until("pong 7\n", REPLY_TIMEOUT));
    run->write("quit\n");
    ASSERT_TRUE(run->wait_for_exit(EXIT_TIMEOUT));
    const std::string text = read_file(trace);
    EXPECT_NE(text.find("->: move e7e5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<-: ping 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<-: new\n"), std::string::npos) << text;
    // The interface saw none of it.
    EXPECT_EQ(run->output().find("->:"), std::string::npos);
}

}  // namespace
}  // namespace folivant_test
