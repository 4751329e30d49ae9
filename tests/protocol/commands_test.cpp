// The command table and the first-word handling, called directly.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "protocol/command_reader.h"
#include "tests/protocol/protocol_fixture.h"

namespace {

using CommandTest = ProtocolTest;

// Single lines are sent to the command reader, and the tests look at the fields they change in
// search_state and game_state and at the outcome returned to the caller. The table tests reset
// those fields before every line, so no case depends on the one before. The last tests call the
// two word functions directly, without any game.
TEST_F(CommandTest, SdSetsTheDepthOnlyWhenTheWordStartsTheLine)
{
    search_state.fixed_depth = 3;
    search_state.time_budget = 5;
    send(" sd 6");  // the blank in front: recognised as "sd", but its number is not read
    EXPECT_EQ(search_state.fixed_depth, 3);
    // The budget is raised as soon as the command is recognised; only the depth depends on a
    // number being read.
    EXPECT_EQ(search_state.time_budget, 1000000);

    search_state.time_budget = 5;
    send("sd 6");
    EXPECT_EQ(search_state.fixed_depth, 6);
    EXPECT_EQ(search_state.time_budget, 1000000);

    // Without a readable number the depth of the line before stays.
    send("sd deep");
    EXPECT_EQ(search_state.fixed_depth, 6);
}

// The three numbers are the values after the line. One that equals its start value means the line
// must leave that field alone.
struct NumberCase {
    const char* line;
    std::int32_t time_budget;
    std::int32_t level_increment;
    std::int32_t fixed_depth;
};

// Before each line: time_budget 7, level_increment 9, fixed_depth 4.
const NumberCase NUMBER_CASES[] = {
    {"level 40 5 0", 5000, 0, 4},
    {"level 40 5:30 0", 5000, 9, 4},  // ":30" stops the reading: the increment stays
    {"level 0 2 12", 2000, 12, 4},
    {"level", 7000, 9, 4},            // nothing read, the kept budget is still scaled
    {"level 40", 7000, 9, 4},
    {"level\t40\t3\t+1", 3000, 1, 4},
    {"st 10", 10000, 9, 4},
    {"st", 7000, 9, 4},
    {"st -2", -2000, 9, 4},
    {"time 500", 500, 9, 4},
    {"time x", 7, 9, 4},
    {"time  -30", -30, 9, 4},
    {"otim 300", 7, 9, 4},
    // Values beyond 32 bits, and scaling beyond them, stop at the bounds.
    {"sd 99999999999999999999", 1000000, 9, INT32_MAX},
    {"sd -99999999999999999999", 1000000, 9, INT32_MIN},
    {"st 99999999999", INT32_MAX, 9, 4},
    {"st 2147484", INT32_MAX, 9, 4},
    {"st -2147484", INT32_MIN, 9, 4},
    {"level 1 3000000 99999999999", INT32_MAX, INT32_MAX, 4},
    {"time 99999999999999", INT32_MAX, 9, 4},
    {"time -99999999999999", INT32_MIN, 9, 4},
};

// "level" and "st" multiply the budget by 1000, while "time" stores its number as it is. That is
// why a bare "st" turns the 7 into 7000. 2147484 is the smallest whole number whose thousandfold
// exceeds INT32_MAX, 2147483647, so it tests the bound right at its edge.
TEST_F(CommandTest, NumbersOfTimeAndDepthCommands)
{
    for (const NumberCase& c : NUMBER_CASES) {
        SCOPED_TRACE(c.line);
        search_state.time_budget = 7;
        search_state.level_increment = 9;
        search_state.fixed_depth = 4;
        EXPECT_EQ(send(c.line), CommandOutcome::KEEP_READING);
        EXPECT_EQ(search_state.time_budget, c.time_budget);
        EXPECT_EQ(search_state.level_increment, c.level_increment);
        EXPECT_EQ(search_state.fixed_depth, c.fixed_depth);
    }
}

TEST_F(CommandTest, TimeSortsTheClockIntoItsBracket)
{
    send("time 500");
    EXPECT_EQ(search_state.time_brackets.flags[0], 1u);
    send("time 4400001");
    // Choosing a new bracket must clear the old one, or two flags would be set at once.
    EXPECT_EQ(search_state.time_brackets.flags[0], 0u);
    EXPECT_EQ(search_state.time_brackets.flags[8], 1u);
    // "st" and "level" change the budget but not the brackets.
    send("st 1");
    EXPECT_EQ(search_state.time_brackets.flags[8], 1u);
}

// side_to_move is set before the line and must still be the same after it.
struct SideCase {
    const char* line;
    std::uint32_t side_to_move;
    std::uint32_t engine_side;
    CommandOutcome outcome;
};

// Before each line the engine plays Black.
const SideCase SIDE_CASES[] = {
    {"go", SIDE_WHITE, ENGINE_SIDE_WHITE, CommandOutcome::RESUME_MAIN_LOOP},
    {"go", SIDE_BLACK, ENGINE_SIDE_BLACK, CommandOutcome::RESUME_MAIN_LOOP},
    {"force", SIDE_WHITE, ENGINE_SIDE_NONE, CommandOutcome::KEEP_READING},
    {"result 1-0 {White mates}", SIDE_WHITE, ENGINE_SIDE_NONE, CommandOutcome::KEEP_READING},
    {"white", SIDE_BLACK, ENGINE_SIDE_BLACK, CommandOutcome::KEEP_READING},
    {"black", SIDE_WHITE, ENGINE_SIDE_WHITE, CommandOutcome::KEEP_READING},
    {"playother", SIDE_WHITE, ENGINE_SIDE_BLACK, CommandOutcome::KEEP_READING},
    {"playother", SIDE_BLACK, ENGINE_SIDE_WHITE, CommandOutcome::KEEP_READING},
    {"Go", SIDE_WHITE, ENGINE_SIDE_BLACK, CommandOutcome::KEEP_READING},  // case matters
    {"gone", SIDE_WHITE, ENGINE_SIDE_BLACK, CommandOutcome::KEEP_READING},
};

// "go" gives the engine the side to move and "playother" the side not to move. "white" and "black"
// name the opponent, so "white" makes the engine Black. Only "go" hands control back to the main
// loop; the other lines keep the reader going, even when the engine's side is to move.
TEST_F(CommandTest, CommandsThatChooseTheEnginesSide)
{
    for (const SideCase& c : SIDE_CASES) {
        SCOPED_TRACE(c.line);
        game_state.engine_side = ENGINE_SIDE_BLACK;
        game_state.game_board.side_to_move = c.side_to_move;
        EXPECT_EQ(send(c.line), c.outcome);
        EXPECT_EQ(game_state.engine_side, c.engine_side);
        EXPECT_EQ(game_state.game_board.side_to_move, c.side_to_move);  // never changed
    }
}

TEST_F(CommandTest, NewStartsAGameWithTheEngineAsBlackAndKeepsSearchControl)
{
    ASSERT_EQ(send("e2e4"), CommandOutcome::RESUME_MAIN_LOOP);
    ASSERT_EQ(send("g8f6"), CommandOutcome::RESUME_MAIN_LOOP);
    // The history must hold moves first, or the null checks after "new" would prove nothing.
    ASSERT_NE(game_state.history.history_tail, nullptr);
    search_state.fixed_depth = 5;
    game_state.resign_counter = 2;
    game_state.engine_side = ENGINE_SIDE_NONE;

    EXPECT_EQ(send("new"), CommandOutcome::KEEP_READING);
    EXPECT_TRUE(same_board(game_state.game_board, board_from_fen(START_FEN)));
    EXPECT_TRUE(same_board(game_state.snapshot_board, game_state.game_board));
    EXPECT_EQ(game_state.history.history_head, nullptr);
    EXPECT_EQ(game_state.history.history_tail, nullptr);
    EXPECT_EQ(game_state.fifty_move_counter, 0u);
    EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_BLACK);
    // The depth and the resign counter belong to what "new" leaves alone, unlike the board,
    // history and side.
    EXPECT_EQ(search_state.fixed_depth, 5);
    EXPECT_EQ(game_state.resign_counter, 2);
}

TEST_F(CommandTest, QuitAndExitSayGoodbyeAndAskToEnd)
{
    for (const char* word : {"quit", "exit"}) {
        ::testing::internal::CaptureStdout();
        // The reader only prints the goodbye and returns the request to end, so the loop can go on
        // to the second word.
        EXPECT_EQ(send(word), CommandOutcome::END_PROGRAM);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nKestrova says 'Do widzenia!' {goodbye}\n");
    }
}

TEST(KestrovaFirstWord, IsCutToItsRoomAndSkipsLeadingWhiteSpace)
{
    char word[FIRST_WORD_SIZE];
    std::string long_word(200, 'w');
    ASSERT_TRUE(extract_first_word(("  \t" + long_word + " tail").c_str(), word));
    // One place of the buffer is kept for the closing zero. The rest of the long word is dropped
    // and not written past the end.
    EXPECT_EQ(std::string(word), std::string(FIRST_WORD_SIZE - 1, 'w'));

    ASSERT_TRUE(extract_first_word("\r\n go\r\n", word));
    EXPECT_EQ(std::string(word), "go");

    // A line of nothing but white space has no word, just like an empty one.
    EXPECT_FALSE(extract_first_word(" \t\r\n\v\f", word));
    EXPECT_FALSE(extract_first_word("", word));
}

TEST(KestrovaFirstWord, CoordinateMoveForm)
{
    // Only the first four characters count: a file a to h and a rank 1 to 8, twice. "e7e8k" and
    // "h8a1xyz" therefore have the form, although neither is a move.
    for (const char* word : {"e2e4", "a1h8", "e7e8q", "e7e8k", "h8a1xyz"}) {
        EXPECT_TRUE(has_coordinate_move_form(word)) << word;
    }
    // Words shorter than four characters must be refused too, as must capital files and a rank of
    // 0 or 9.
    for (const char* word : {"", "e", "e2", "e2e", "i2e4", "e9e4", "e0e4", "e2E4", "E2e4", "O-O", "Nf3", "e2-e4"}) {
        EXPECT_FALSE(has_coordinate_move_form(word)) << word;
    }
}

}  // namespace
