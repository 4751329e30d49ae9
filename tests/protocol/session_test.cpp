// kestrova's start-up, its ending and its reading of lines, through the real program.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/protocol/kestrova_session.h"

namespace {

// Runs the real program over pipes and compares what it prints, character for character, and how
// it ends. Most tests hand over the whole input at once and look at the output after the program
// has finished. Those that need the input to stay open, or a signal in the middle, hold a
// ChildProcess and wait for each reply before taking the next step. The harmless "xboard" command
// serves throughout as a probe: its answer shows that the reader got that far. This limit bounds
// the wait for a single reply, while SESSION_TIMEOUT bounds the wait for the end.
constexpr auto REPLY_TIMEOUT = std::chrono::seconds(60);

TEST(KestrovaStartup, GreetsOnceAndAnswersXboardBehindThePrompt)
{
    SessionRecord session = run_kestrova("xboard\n");
    // The prompt has no line end, so the answer follows it on the same line. The full output is
    // compared because replies() would hide a missing greeting only by returning everything.
    EXPECT_EQ(session.output, GREETING + "feature done=0\n");
    EXPECT_TRUE(session.ended_with_status_zero());
    EXPECT_EQ(session.errors, "");
}

TEST(KestrovaStartup, ProtoverIsAnsweredByTheFeatureLineWhateverTheNumber)
{
    SessionRecord session = run_kestrova("protover 2\nprotover 99\nprotover\n");
    EXPECT_EQ(session.replies(), FEATURE_LINE + FEATURE_LINE + FEATURE_LINE);
}

TEST(KestrovaEnding, QuitAndExitSayGoodbyeAndEndWithStatusZero)
{
    for (const char* word : {"quit", "exit"}) {
        SCOPED_TRACE(word);
        // The command behind the quitting word must stay unanswered, which shows that reading
        // stops at once.
        SessionRecord session = run_kestrova(std::string(word) + "\nxboard\n");
        EXPECT_EQ(session.output, GREETING + GOODBYE);
        EXPECT_TRUE(session.ended_with_status_zero());
        EXPECT_EQ(session.errors, "");
    }
}

TEST(KestrovaEnding, EndOfInputEndsWithStatusZeroAndNothingMore)
{
    SessionRecord silent = run_kestrova("");
    // Unlike quit and exit, the end of input brings no goodbye text.
    EXPECT_EQ(silent.output, GREETING);
    EXPECT_TRUE(silent.ended_with_status_zero());

    // A last line without its line end is still handled.
    SessionRecord unterminated = run_kestrova("xboard");
    EXPECT_EQ(unterminated.replies(), "feature done=0\n");
    EXPECT_TRUE(unterminated.ended_with_status_zero());
}

TEST(KestrovaEnding, ClosingInputWhileTheEngineWaitsEndsItQuietly)
{
    ChildProcess child(KESTROVA_BINARY);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.write_line("new"));
    ASSERT_TRUE(child.write_line("xboard"));
    // The answer proves that "new" has been dealt with and the program is waiting again, so the
    // size taken next covers everything it had to say.
    ASSERT_TRUE(child.read_until("feature done=0\n", REPLY_TIMEOUT));
    std::size_t seen = child.output().size();
    child.close_input();
    ASSERT_TRUE(child.read_to_end(SESSION_TIMEOUT));
    EXPECT_EQ(child.output().size(), seen);
    std::optional<ExitStatus> status = child.wait_for_exit(SESSION_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
}

TEST(KestrovaSignals, InterruptsAreIgnored)
{
    ChildProcess child(KESTROVA_BINARY);
    ASSERT_TRUE(child.started());
    // The prompt is the last thing printed at start-up; a signal sent earlier could arrive while
    // the program is still starting.
    ASSERT_TRUE(child.read_until("> ", REPLY_TIMEOUT));
    // Twice: the handler has to put itself back after the first.
    ASSERT_TRUE(child.send_signal(SIGINT));
    // Waiting for an answer between the signals keeps them apart. Two pending signals of the same
    // kind can merge into one, and the second would then test nothing.
    ASSERT_TRUE(child.write_line("xboard"));
    ASSERT_TRUE(child.read_until("feature done=0\n", REPLY_TIMEOUT));
    ASSERT_TRUE(child.send_signal(SIGINT));
    ASSERT_TRUE(child.write_line("protover 2"));
    ASSERT_TRUE(child.read_until(FEATURE_LINE, REPLY_TIMEOUT));
    ASSERT_TRUE(child.write_line("quit"));
    std::optional<ExitStatus> status = child.wait_for_exit(SESSION_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
}

TEST(KestrovaLineReading, LongLinesAreReadInPiecesOf255Characters)
{
    // 300 characters: the first piece holds "protover" and blanks, the second "xboard".
    std::string line = "protover" + std::string(247, ' ') + "xboard";
    // "protover" and 247 blanks make exactly 255 characters, so "xboard" opens the second piece;
    // 39 more blanks fill the line to 300.
    line += std::string(300 - line.size(), ' ');
    SessionRecord session = run_kestrova(line + "\n");
    EXPECT_EQ(session.replies(), FEATURE_LINE + "feature done=0\n");

    // A word across the cut is two words: "xboa" and "rd", neither a command.
    SessionRecord split = run_kestrova(std::string(251, ' ') + "xboard\nxboard\n");
    // 251 blanks and "xboa" fill the first piece, so the one reply comes from the second line.
    EXPECT_EQ(split.replies(), "feature done=0\n");
}

TEST(KestrovaLineReading, LinesWithoutAWordAreSkipped)
{
    SessionRecord session = run_kestrova("xboard\n\n   \n\t \r\n\r\n\nxboard\n");
    EXPECT_EQ(session.replies(), "feature done=0\nfeature done=0\n");
}

TEST(KestrovaLineReading, UnknownWordsAndOtherNotationsGetNoReply)
{
    SessionRecord session = run_kestrova(
        "hint\ndraw\nping 7\nname Foo\nundo\nremove\nedit\nbk\nusermove e2e4\nO-O\nNf3\nXBOARD\n"
        "post\nnopost\n.\n?\nrandom\nhard\neasy\ncomputer\naccepted setboard\nrejected x\notim 100\n"
        "xboard\n");
    // A single answer, to the last line, shows that the words before it were passed over silently.
    // Commands are case-sensitive, as XBOARD is among them.
    EXPECT_EQ(session.replies(), "feature done=0\n");
    EXPECT_TRUE(session.ended_with_status_zero());
}

TEST(KestrovaLineReading, OverlongWordsAndBinaryBytesAreHarmless)
{
    // In force mode, so the coordinate move behind the long word gives no engine reply.
    std::string input = "force\n" + std::string(254, 'e') + "\n" + std::string(200, 'x') + " xboard\n" + "e2e4" +
                        std::string(240, 'q') + "\n" + std::string("\x01\xff\x80 \0 xboard\n", 13) + "xboard\n";
    // The explicit length of 13 carries the zero byte into the input, where a plain literal would
    // end at it. Only the last "xboard" opens its line, so there is one answer.
    SessionRecord session = run_kestrova(input);
    EXPECT_EQ(session.replies(), "feature done=0\n");
    EXPECT_TRUE(session.ended_with_status_zero());
    EXPECT_EQ(session.errors, "");
}

TEST(KestrovaCommands, VariantNormalIsSilentAndAnyOtherIsAnErrorWithoutLineEnd)
{
    SessionRecord session = run_kestrova("variant normal\nvariant suicide\nxboard\nvariant\nxboard\n"
                                         "variant normalx\nxboard\n");
    // With no line end after the error, the next answer continues on its line. A bare "variant"
    // and "normalx" count as other variants too.
    EXPECT_EQ(session.replies(), "Error: unsupported variant.feature done=0\n"
                                 "Error: unsupported variant.feature done=0\n"
                                 "Error: unsupported variant.feature done=0\n");
}

}  // namespace
