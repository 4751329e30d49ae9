// The answers each question accepts and refuses, and the cadence of the time question.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/answers.h"

namespace {

// Only the first character counts, so "wwww" and "bialymi" pass on w and b. An empty answer
// matches no letter and is refused.
TEST(Answers, FirstCharacterDecidesTheLetterQuestions)
{
    struct Case {
        const char* answer;
        std::string_view accepted;
        bool expected;
    };
    const Case cases[] = {
        {"wwww", "WwUu", true}, {"U", "WwUu", true},   {"x", "WwUu", false}, {"", "WwUu", false},
        {"bialymi", "BbCc", true}, {"tak", "TtNn", true}, {"N", "TtNn", true}, {"y", "TtNn", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_char_is_one_of(c.answer, c.accepted), c.expected) << '"' << c.answer << '"';
    }
}

TEST(Answers, PlacementNamesAPieceAndASquareOrTheEnd)
{
    struct Case {
        const char* answer;
        std::optional<Placement> expected;
    };
    // The letter's case gives the colour: k is Black's king, H White's queen. File and rank count
    // from 0, so "Wa8" gives file 0, rank 7. Text after the third character is ignored, and x or X
    // ends the entry whatever follows it. A capital file letter, as in "kE3", is refused.
    const Case cases[] = {
        {"ke3", Placement{false, BLACK_KING, 4, 2}},  {"He1", Placement{false, WHITE_QUEEN, 4, 0}},
        {"Wa8", Placement{false, WHITE_ROOK, 0, 7}},  {"gh1", Placement{false, BLACK_BISHOP, 7, 0}},
        {"Sb1", Placement{false, WHITE_KNIGHT, 1, 0}}, {"pd7extra", Placement{false, BLACK_PAWN, 3, 6}},
        {"x", Placement{true, EMPTY, 0, 0}},          {"Xe4", Placement{true, EMPTY, 0, 0}},
        {"ki9", std::nullopt},                        {"qe1", std::nullopt},
        {"Ke", std::nullopt},                         {"K", std::nullopt},
        {"kE3", std::nullopt},                        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Placement> placement = parse_placement(c.answer);
        // A mismatch here ends the test at once, so c.expected surely holds a value wherever the
        // checks below dereference it.
        ASSERT_EQ(placement.has_value(), c.expected.has_value()) << c.answer;
        if (placement) {
            EXPECT_EQ(placement->end, c.expected->end) << c.answer;
            EXPECT_EQ(placement->piece, c.expected->piece) << c.answer;
            EXPECT_EQ(placement->file, c.expected->file) << c.answer;
            EXPECT_EQ(placement->rank, c.expected->rank) << c.answer;
        }
    }
}

TEST(Answers, MoveTextIsFourLowerCaseCoordinates)
{
    // Files and ranks count from 0, so e is 4, 2 is 1 and 4 is 3; what follows the fourth
    // character is ignored.
    const std::optional<MoveSquares> move = parse_move_text("e2e4extra");
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->from_file, 4u);
    EXPECT_EQ(move->from_rank, 1u);
    EXPECT_EQ(move->to_file, 4u);
    EXPECT_EQ(move->to_rank, 3u);
    EXPECT_TRUE(parse_move_text("a1h8").has_value());
    for (const char* refused : {"E2E4", "e2e", "e9e4", "i2i4", "e2-e4", "", "2e4e"}) {
        EXPECT_FALSE(parse_move_text(refused).has_value()) << refused;
    }
}

TEST(Answers, PromotionLetterIsLowerCaseAndTakesThePawnsColour)
{
    struct Case {
        const char* answer;
        PieceCode pawn;
        std::optional<PieceCode> expected;
    };
    // The pawn supplies only the colour. The letter must be lower case even for White, so "H" is
    // refused, and k and p are refused although a placement accepts them as pieces.
    const Case cases[] = {
        {"h", WHITE_PAWN, WHITE_QUEEN},  {"w", WHITE_PAWN, WHITE_ROOK},   {"g", WHITE_PAWN, WHITE_BISHOP},
        {"s", WHITE_PAWN, WHITE_KNIGHT}, {"h", BLACK_PAWN, BLACK_QUEEN},  {"s", BLACK_PAWN, BLACK_KNIGHT},
        {"d", WHITE_PAWN, std::nullopt}, {"H", WHITE_PAWN, std::nullopt}, {"k", BLACK_PAWN, std::nullopt},
        {"p", BLACK_PAWN, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_promotion(c.answer, c.pawn), c.expected) << c.answer << " for pawn " << c.pawn;
    }
}

TEST(Answers, ElapsedTimeIsHoursColonTensAndMinutes)
{
    struct Case {
        const char* answer;
        std::optional<std::int32_t> seconds;
    };
    // Hours take one digit and the tens of minutes stop at 5: 9:59 is 9 * 3600 + 59 * 60 = 35940,
    // while 0:60 is refused. Text after the last minute digit is ignored.
    const Case cases[] = {
        {"0:30", 1800}, {"1:00", 3600}, {"9:59", 35940}, {"0:00", 0}, {"0:45xyz", 2700},
        {"0:60", std::nullopt}, {"030", std::nullopt}, {"0:3", std::nullopt}, {"a:30", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_elapsed_seconds(c.answer), c.seconds) << '"' << c.answer << '"';
    }
}

TEST(TimeQuestion, EveryFifthEngineMoveThenEveryThirdThenNever)
{
    struct Case {
        std::int32_t remaining;
        std::uint32_t moves;
        bool due;
    };
    // The cadence changes between 1200 and 1199 seconds and stops between 301 and 300. At 1199
    // five moves are not due although three are, so the count is not a mere minimum. The clock may
    // be overdrawn: 3600 less the 35940 of 9:59 is -32340.
    const Case cases[] = {
        {3600, 4, false}, {3600, 5, true},  {3600, 3, false}, {1200, 5, true},  {1200, 3, false},
        {1199, 3, true},  {1199, 5, false}, {900, 3, true},   {301, 3, true},   {300, 3, false},
        {240, 3, false},  {240, 5, false},  {-32340, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(time_question_due(c.remaining, c.moves), c.due)
            << c.remaining << " seconds left, " << c.moves << " engine moves";
    }
}

}  // namespace
