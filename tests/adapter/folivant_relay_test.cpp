// folivant's engine link through pipes: the engine's lines reach the interface unchanged, the
// game is handed to the engine when the book has no move, the relay gives the interface back to
// book mode after "new", and the engine is ended at the close in every way it can behave.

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
