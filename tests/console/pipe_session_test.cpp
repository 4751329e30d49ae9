// kestrova-console through pipes: plain output without escapes, the beeps, the code page,
// the end of input at every question, overlong answers and set-ups that end at once.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/console/console_session.h"

namespace {

constexpr std::string_view MOVE_QUESTION = "Podaj ruch: ";
constexpr std::string_view ENGINE_MOVE = "Ruch Kestrovy: ";

TEST(ConsolePipes, PlainLinesWithoutEscapeBytes)
{
    const ConsoleRun run = run_console("w\nc\ne2e4\n");
    EXPECT_TRUE(run.ended_with_status_zero());
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    EXPECT_TRUE(run.shows("                               |W|S|G|H|K|G|S|W|\n"));
    EXPECT_TRUE(run.shows("\n                                a b c d e f g h\n"));
    EXPECT_TRUE(run.shows(ENGINE_MOVE));
    EXPECT_EQ(run.errors, "");
}

TEST(ConsolePipes, OneBelPerRefusedAnswer)
{
    // Refused: x and Q (start), z (colour), E2E4 (upper case), e2e5 (illegal).
    const ConsoleRun run = run_console("x\nQ\nW\nz\nC\nE2E4\ne2e5\ne2e4\n");
    EXPECT_EQ(run.count('\a'), 5u);
    EXPECT_TRUE(run.shows(ENGINE_MOVE));
    EXPECT_TRUE(run.ended_with_status_zero());
}

TEST(ConsolePipes, PolishLettersFollowTheLocale)
{
    const ConsoleRun utf8 = run_console("U\nx\n", "C.UTF-8");
    EXPECT_TRUE(utf8.shows("Kto jest na posuni\xC4\x99" "ciu(b/c)?: "));
    const ConsoleRun plain = run_console("U\nx\n", "C");
    EXPECT_TRUE(plain.shows("Kto jest na posuni\xEA" "ciu(b/c)?: "));
    EXPECT_TRUE(utf8.ended_with_status_zero());
    EXPECT_TRUE(plain.ended_with_status_zero());
}

TEST(ConsolePipes, EndOfInputAtAnyQuestionEndsWithStatusZeroAndNoBeep)
{
    struct Case {
        const char* input;
        std::string_view last_question;
    };
    const Case cases[] = {
        {"", "czy ustawianej ('U')?"},
        {"W", "czy czarnymi ('C')?"},
        {"W\nC\n", "Podaj ruch: "},
        {"U\n", "koniec przez x: "},
        {"U\nKe1\nke8\nWh1\nx\n", "Czy krotka roszada bialych mozliwa (t/n)?: "},
        {"U\nx\n", "(b/c)?: "},
        {"U\nKa1\nka8\nPe7\nx\nb\nc\ne7e8\n", "Przemiana w (h/w/g/s): "},
    };
    for (const Case& c : cases) {
        const ConsoleRun run = run_console(c.input);
        EXPECT_TRUE(run.ended_with_status_zero()) << c.input;
        EXPECT_EQ(run.count('\a'), 0u) << c.input;
        const std::string ending = std::string(c.last_question) + "\n";
        EXPECT_TRUE(run.output.size() >= ending.size() &&
                    run.output.compare(run.output.size() - ending.size(), ending.size(), ending) == 0)
            << c.input << " ended with: " << run.output.substr(run.output.size() > 80 ? run.output.size() - 80 : 0);
        EXPECT_EQ(run.errors, "") << c.input;
    }
}

TEST(ConsolePipes, RestOfAnOverlongAnswerIsDroppedNotReadAsTheNextAnswer)
{
    // 150 characters each: accepted by their first characters; what lies past the 99th is no
    // answer to the next question.
    const std::string start = "w" + std::string(149, 'U');
    const std::string colour = "c" + std::string(149, 'x');
    const std::string move = "e2e4" + std::string(146, 'C');
    const ConsoleRun run = run_console(start + "\n" + colour + "\n" + move + "\n");
    EXPECT_EQ(run.count('\a'), 0u);
    EXPECT_TRUE(run.shows(ENGINE_MOVE));
    EXPECT_TRUE(run.ended_with_status_zero());
}

TEST(ConsolePipes, SetUpThatIsOverEndsBeforeAnyMove)
{
    struct Case {
        const char* name;
        const char* input;
        std::string_view end_text;
    };
    const Case cases[] = {
        {"Black mated, engine White", "U\nkh8\nHg7\nKg6\nx\nc\nb\n", "Mat!"},
        {"Black stalemated, engine Black", "U\nkh8\nHg6\nKf7\nx\nc\nc\n", "Pat!"},
        {"empty board", "U\nx\nb\nb\n", "Pat!"},
    };
    for (const Case& c : cases) {
        const ConsoleRun run = run_console(c.input);
        EXPECT_TRUE(run.shows("\n" + std::string(c.end_text) + "\n")) << c.name;
        EXPECT_FALSE(run.shows(ENGINE_MOVE)) << c.name;
        EXPECT_FALSE(run.shows(MOVE_QUESTION)) << c.name;
        EXPECT_TRUE(run.ended_with_status_zero()) << c.name;
        EXPECT_EQ(run.errors, "") << c.name;
    }
}

TEST(ConsolePipes, MateByThePersonEndsWithoutAnEngineMove)
{
    const ConsoleRun run = run_console("U\nKg6\nHa7\nkh8\nx\nb\nc\na7g7\n");
    EXPECT_TRUE(run.shows("\nMat!\n"));
    EXPECT_FALSE(run.shows(ENGINE_MOVE));
    EXPECT_TRUE(run.ended_with_status_zero());
}

// The person plays Black. White, in check from the bishop on d5, has one move, the double step
// e2e4 that blocks it; the person takes it en passant with the d4 pawn.
TEST(ConsolePipes, PersonPlayingBlackTakesEnPassant)
{
    const ConsoleRun run = run_console("U\nKh1\nPe2\nka8\ngd5\nsh3\npg3\npd4\nx\nb\nb\nd4e3\n");
    EXPECT_TRUE(run.shows(std::string(ENGINE_MOVE) + "e2-e4"));
    EXPECT_EQ(run.count('\a'), 0u);
    // The board after the capture: ranks 4 and 3 with e4 emptied and the Black pawn on e3.
    const std::string margin(31, ' ');
    std::string ranks_4_and_3 = margin;
    ranks_4_and_3.append("| | | | | | | | |\n").append(margin).append("| | | | |p| |p|s|\n");
    const std::string person_moved = run.output.substr(run.output.find(MOVE_QUESTION));
    EXPECT_TRUE(person_moved.find(ranks_4_and_3) != std::string::npos) << person_moved;
    EXPECT_TRUE(run.ended_with_status_zero());
}

// White's king and both rooks at home, Black's king without its rooks: only White's two rights
// are asked, and each answer sets its own right, seen in which castling the person may play.
TEST(ConsolePipes, CastlingAnswersSetTheRightsTheyAskFor)
{
    // Short castling allowed, long refused; the engine plays Black.
    const ConsoleRun run = run_console("U\nKe1\nWa1\nWh1\nke8\nx\nt\nn\nb\nc\ne1c1\ne1g1\n");
    EXPECT_TRUE(run.shows("Czy krotka roszada bialych mozliwa (t/n)?: "));
    EXPECT_TRUE(run.shows("Czy dluga roszada bialych mozliwa (t/n)?: "));
    EXPECT_FALSE(run.shows("czarnych"));
    EXPECT_LT(run.output.find("krotka roszada bialych"), run.output.find("dluga roszada bialych"));
    EXPECT_EQ(run.count('\a'), 1u);  // e1c1 only
    EXPECT_TRUE(run.shows("|W| | | | |W|K| |\n"));
    EXPECT_TRUE(run.shows(ENGINE_MOVE));
    EXPECT_TRUE(run.ended_with_status_zero());
}

TEST(ConsolePipes, SetUpWithTwoKingsOrAKingToTakeIsRefusedAndBegunAfresh)
{
    const char* inputs[] = {
        "U\nKe1\nKe2\nke8\nx\nb\n",  // two White kings
        "U\nKe1\nke8\nHe7\nx\nb\n",  // White to move can take the Black king
    };
    for (const char* refused : inputs) {
        // After the refusal the board is empty again: only the kings placed now stand.
        const ConsoleRun run = run_console(std::string(refused) + "Kd1\nkd8\nx\nb\nc\n");
        EXPECT_EQ(run.count('\a'), 1u) << refused;
        const std::string last_board = run.output.substr(run.output.rfind("I am Kestrova!"));
        EXPECT_TRUE(last_board.find("| | | |K| | | | |\n") != std::string::npos) << last_board;
        EXPECT_TRUE(last_board.find("| | | |k| | | | |\n") != std::string::npos) << last_board;
        EXPECT_EQ(last_board.find('H'), std::string::npos) << last_board;
        EXPECT_TRUE(run.shows(MOVE_QUESTION)) << refused;
        EXPECT_TRUE(run.ended_with_status_zero()) << refused;
    }
}

}  // namespace
