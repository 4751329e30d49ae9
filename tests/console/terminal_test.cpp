// kestrova-console in a real 80 by 25 terminal (tmux), as a person meets it.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/tmux_console.h"

namespace {

const std::string START_QUESTION = "Czy gra rozpoczyna sie w pozycji wyjsciowej ('W') czy ustawianej ('U')?";
const std::string PLACEMENT_QUESTION = "Podawaj kolejne bierki (np. 'ke3'), koniec przez x: ";
// The literal is split after \x99 because the c that follows is a hexadecimal digit and would be
// read as part of the escape.
const std::string SIDE_QUESTION = "Kto jest na posuni\xC4\x99" "ciu(b/c)?: ";
const std::string COLOUR_QUESTION = "Czy Kestrova gra bialymi ('B'), czy czarnymi ('C')?";

TEST(ConsoleTerminal, GreetingFrameAndBoardWhereTheyBelong)
{
    TmuxConsole console;
    ASSERT_TRUE(console.started());
    ASSERT_TRUE(console.answer_when_asked(0, 14, START_QUESTION, "w"));
    ASSERT_TRUE(console.answer_when_asked(0, 16, COLOUR_QUESTION, "c"));
    // The move question comes after the board, so once it shows, the screen taken next holds the
    // whole frame.
    ASSERT_TRUE(console.wait_for_text(0, 17, "Podaj ruch: "));
    const TmuxConsole::Screen screen = console.screen();
    EXPECT_EQ(screen[0], std::string(31, ' ') + "I am Kestrova!");
    EXPECT_EQ(screen[3], std::string(32, ' ') + "---------------");
    EXPECT_EQ(screen[4], std::string(29, ' ') + "8 |w|s|g|h|k|g|s|w|");
    EXPECT_EQ(screen[5], std::string(29, ' ') + "7 |p|p|p|p|p|p|p|p|");
    EXPECT_EQ(screen[10], std::string(29, ' ') + "2 |P|P|P|P|P|P|P|P|");
    EXPECT_EQ(screen[11], std::string(29, ' ') + "1 |W|S|G|H|K|G|S|W|");
    EXPECT_EQ(screen[12], std::string(32, ' ') + "---------------");
    EXPECT_EQ(screen[13], std::string(32, ' ') + "a b c d e f g h");
    EXPECT_EQ(console.cursor(), "12,17");
}

TEST(ConsoleTerminal, RefusedAnswerIsErasedAndAskedAgainOnItsLine)
{
    TmuxConsole console;
    ASSERT_TRUE(console.started());
    ASSERT_TRUE(console.wait_for_text(0, 14, START_QUESTION));
    // The typed answer stands behind the question until Enter gives it to the program.
    ASSERT_TRUE(console.type("x"));
    // Seeing the x first matters: the state awaited below, a bare question with the cursor behind
    // it, also held before anything was typed.
    ASSERT_TRUE(console.wait_for_text(0, 14, START_QUESTION + "x"));
    ASSERT_TRUE(console.press_enter());
    // The byte count serves as the column because this question is plain ASCII.
    const std::string cursor_behind = std::to_string(START_QUESTION.size()) + ",14";
    const TmuxConsole::Screen screen = console.wait_for([&](const TmuxConsole::Screen& s) {
        return s[14] == START_QUESTION && console.cursor() == cursor_behind;
    });
    EXPECT_EQ(screen[14], START_QUESTION);
    EXPECT_EQ(console.cursor(), cursor_behind);
    // Still the first question: the colour question has not come.
    EXPECT_EQ(screen[16], "");
}

TEST(ConsoleTerminal, EngineMoveStandsAtColumn30OfLine15)
{
    TmuxConsole console;
    ASSERT_TRUE(console.started());
    ASSERT_TRUE(console.answer_when_asked(0, 14, START_QUESTION, "w"));
    ASSERT_TRUE(console.answer_when_asked(0, 16, COLOUR_QUESTION, "c"));
    ASSERT_TRUE(console.answer_when_asked(0, 17, "Podaj ruch: ", "e2e4"));
    ASSERT_TRUE(console.wait_for_text(30, 15, "Ruch Kestrovy: "));
    const TmuxConsole::Screen screen = console.wait_for([](const TmuxConsole::Screen& s) {
        // Column 30 plus the 15 characters of "Ruch Kestrovy: " puts the move at 45, and its five
        // characters make 50. Waiting for the next question too means the reply is complete.
        return s[15].size() >= 50 && TmuxConsole::starts_at(s[17], 0, "Podaj ruch:");
    });
    const std::string move = screen[15].substr(45);
    ASSERT_EQ(move.size(), 5u) << screen[15];
    // Only the form of the move is checked, so the test does not depend on which reply the engine
    // picks.
    EXPECT_TRUE(move[0] >= 'a' && move[0] <= 'h' && move[1] >= '1' && move[1] <= '8' && move[2] == '-');
    EXPECT_EQ(screen[8], std::string(29, ' ') + "4 | | | | |P| | | |");
}

TEST(ConsoleTerminal, PolishLettersShowUnderAUtf8Locale)
{
    TmuxConsole console;
    ASSERT_TRUE(console.started());
    ASSERT_TRUE(console.answer_when_asked(0, 14, START_QUESTION, "U"));
    ASSERT_TRUE(console.answer_when_asked(0, 16, PLACEMENT_QUESTION, "x"));
    EXPECT_TRUE(console.wait_for_text(0, 16, SIDE_QUESTION));
}

// One finished position: side answers who is to move, engine_colour which side the engine plays,
// both as b or c.
struct EndCase {
    const char* name;
    std::vector<std::string> placements;
    std::string side;
    std::string engine_colour;
    std::string end_text;
};

// Places the pieces one answer at a time, each seen on the redrawn board before the next,
// as a person watching the screen would.
void set_up(TmuxConsole& console, const std::vector<std::string>& placements)
{
    // ASSERT macros return from the function they stand in, so this helper must be void, and a
    // failure here leaves set_up, not the calling test.
    ASSERT_TRUE(console.answer_when_asked(0, 14, START_QUESTION, "U"));
    // The expected board, index 0 being rank 1; it starts empty and gains each placed piece.
    std::string ranks[8];
    for (std::string& rank : ranks) {
        rank = "| | | | | | | | |";
    }
    for (const std::string& placement : placements) {
        ASSERT_TRUE(console.answer_when_asked(0, 16, PLACEMENT_QUESTION, placement));
        const std::uint32_t file = static_cast<std::uint32_t>(placement[1] - 'a');
        const std::uint32_t rank = static_cast<std::uint32_t>(placement[2] - '1');
        ranks[rank][1 + 2 * file] = placement[0];
        ASSERT_TRUE(console.wait_for_text(31, 11 - rank, ranks[rank]));
    }
    ASSERT_TRUE(console.answer_when_asked(0, 16, PLACEMENT_QUESTION, "x"));
}

TEST(ConsoleTerminal, SetUpThatIsOverShowsItsEndOnLine18AndEndsWithStatusZero)
{
    // Black is to move in both: in the mate it is the person's turn, in the stalemate the
    // engine's, so the end must be noticed whoever would play next.
    const EndCase cases[] = {
        {"mate", {"kh8", "Hg7", "Kg6"}, "c", "b", "Mat!"},
        {"stalemate", {"kh8", "Hg6", "Kf7"}, "c", "c", "Pat!"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxConsole console;
        ASSERT_TRUE(console.started());
        set_up(console, c.placements);
        ASSERT_TRUE(console.answer_when_asked(0, 16, SIDE_QUESTION, c.side));
        ASSERT_TRUE(console.answer_when_asked(0, 16, COLOUR_QUESTION, c.engine_colour));
        EXPECT_TRUE(console.wait_for_text(0, 18, c.end_text));
        EXPECT_EQ(console.exit_status(), 0);
        const TmuxConsole::Screen screen = console.screen();
        EXPECT_EQ(screen[18], c.end_text);
        EXPECT_EQ(screen[15], "");
        EXPECT_EQ(screen[4], std::string(29, ' ') + "8 | | | | | | | |k|");
    }
}

// Fourteen queens: the engine's reply takes about two seconds here (far longer under the
// sanitizers). The board with the person's move must stand on the screen while it thinks.
TEST(ConsoleTerminal, PersonsMoveIsOnTheBoardBeforeTheEngineReplies)
{
    TmuxConsole console;
    ASSERT_TRUE(console.started());
    set_up(console, {"ka8", "hb6", "hc6", "hd6", "he6", "hf6", "hg6", "hh6", "Hb3", "Hc3", "Hd3", "He3", "Hf3",
                     "Hg3", "Hh2", "Kh1"});
    ASSERT_TRUE(console.answer_when_asked(0, 16, SIDE_QUESTION, "b"));
    ASSERT_TRUE(console.answer_when_asked(0, 16, COLOUR_QUESTION, "c"));
    ASSERT_TRUE(console.answer_when_asked(0, 17, "Podaj ruch: ", "h2h3"));
    const std::string rank_3 = std::string(29, ' ') + "3 | |H|H|H|H|H|H|H|";
    const std::string rank_2 = std::string(29, ' ') + "2 | | | | | | | | |";
    const TmuxConsole::Screen screen = console.wait_for([&](const TmuxConsole::Screen& s) {
        // Stops at whichever comes first, the redrawn board or the reply, so that a reply shown
        // too early reaches the checks below.
        return (s[9] == rank_3 && s[10] == rank_2) || TmuxConsole::starts_at(s[15], 30, "Ruch Kestrovy: ");
    });
    EXPECT_EQ(screen[9], rank_3);
    EXPECT_EQ(screen[10], rank_2);
    EXPECT_EQ(screen[15], "") << "the engine's reply came with the board of the person's move";
    EXPECT_EQ(screen[17], "");
}

TEST(ConsoleTerminal, CastlingQuestionOnLine16AndPromotionQuestionAtColumn30OfLine15)
{
    TmuxConsole console;
    ASSERT_TRUE(console.started());
    set_up(console, {"Ke1", "Wh1", "ke8", "Pa7"});
    // Only the right whose king and rook stand at home is asked.
    ASSERT_TRUE(console.answer_when_asked(0, 16, "Czy krotka roszada bialych mozliwa (t/n)?: ", "t"));
    ASSERT_TRUE(console.answer_when_asked(0, 16, SIDE_QUESTION, "b"));
    ASSERT_TRUE(console.answer_when_asked(0, 16, COLOUR_QUESTION, "c"));
    ASSERT_TRUE(console.answer_when_asked(0, 17, "Podaj ruch: ", "a7a8"));
    ASSERT_TRUE(console.answer_when_asked(30, 15, "Przemiana w (h/w/g/s): ", "h"));
    // The reply takes the place of the promotion question, at the same column and line.
    ASSERT_TRUE(console.wait_for_text(30, 15, "Ruch Kestrovy: "));
    // The lower-case answer h still gives White an upper-case queen. Black's king on e8 cannot
    // reach a8, so she is still there after the reply.
    ASSERT_TRUE(console.wait_for_text(29, 4, "8 |H|"));
}

}  // namespace
