// The game record: the game board's en-passant words, the half-move clock, the snapshot and
// the repetition test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "console/console_state.h"
#include "console/game_record.h"
#include "tests/support/address_limit.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

class GameRecordTest : public ::testing::Test {
protected:
    void SetUp() override { console_set_initial_position(); }
    void TearDown() override { console_free_game_lists(); }

    void start_from(std::string_view fen)
    {
        console_state.game_board = board_from_fen(fen);
        console_state.snapshot_board = console_state.game_board;
    }

    // Plays the moves on the game board.
    static void play(std::initializer_list<std::string_view> moves)
    {
        for (std::string_view text : moves) {
            console_commit_move_to_game(move_on(console_state.game_board, text));
        }
    }

    // The ply (1-based) after which the repetition test first answers true; 0 for never.
    static int repetition_ply(std::initializer_list<std::string_view> moves)
    {
        int ply = 0;
        for (std::string_view text : moves) {
            ++ply;
            console_commit_move_to_game(move_on(console_state.game_board, text));
            if (console_is_threefold_repetition()) {
                return ply;
            }
        }
        return 0;
    }
};

TEST_F(GameRecordTest, InitialPositionHasAllRightsAnEmptyRecordAndItsSnapshot)
{
    EXPECT_TRUE(boards_equal(console_state.game_board, board_from_fen(START_FEN)));
    EXPECT_TRUE(boards_equal(console_state.snapshot_board, console_state.game_board));
    EXPECT_EQ(console_state.record.history_head, nullptr);
    EXPECT_EQ(console_state.halfmove_clock, 0);
}

TEST_F(GameRecordTest, DoubleStepOpensEnPassantOnItsFileEvenWithoutAnEnemyPawnBeside)
{
    play({"e2e4"});
    EXPECT_EQ(console_state.game_board.ep_possible, 1u);
    EXPECT_EQ(console_state.game_board.ep_file, 4u);
    play({"g8f6"});
    EXPECT_EQ(console_state.game_board.ep_possible, 0u);
    EXPECT_EQ(console_state.game_board.ep_file, EP_NONE);
}

TEST_F(GameRecordTest, CaptureOrPawnMoveResetsTheClockAndTakesASnapshotOtherMovesCount)
{
    play({"g1f3", "b8c6"});
    EXPECT_EQ(console_state.halfmove_clock, 2);
    EXPECT_EQ(console_state.record.last_irreversible, nullptr);
    EXPECT_TRUE(boards_equal(console_state.snapshot_board, board_from_fen(START_FEN)));

    play({"e2e4"});
    EXPECT_EQ(console_state.halfmove_clock, 0);
    EXPECT_EQ(console_state.record.last_irreversible, console_state.record.history_tail);
    EXPECT_TRUE(boards_equal(console_state.snapshot_board, console_state.game_board));

    play({"c6d4", "f3d4"});
    EXPECT_EQ(console_state.halfmove_clock, 0);
    EXPECT_TRUE(boards_equal(console_state.snapshot_board, console_state.game_board));

    play({"a8b8"});
    EXPECT_EQ(console_state.halfmove_clock, 1);
}

TEST_F(GameRecordTest, CastlingBringsTheRookAndClearsBothRights)
{
    start_from("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play({"e1g1", "e8c8"});
    const Board& board = console_state.game_board;
    EXPECT_EQ(board.squares[square_index(5, 0)], WHITE_ROOK);
    EXPECT_EQ(board.squares[square_index(7, 0)], EMPTY);
    EXPECT_EQ(board.squares[square_index(3, 7)], BLACK_ROOK);
    EXPECT_EQ(board.squares[square_index(0, 7)], EMPTY);
    EXPECT_EQ(board.castle_white_kingside + board.castle_white_queenside + board.castle_black_kingside +
                  board.castle_black_queenside,
              0u);
}

TEST_F(GameRecordTest, KnightsOutAndBackTwiceRepeatAfterTheEighthPly)
{
    EXPECT_EQ(repetition_ply({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3"}), 8);
}

// White's king walks a triangle while Black's shuttles: the starting placement comes back
// with Black to move at ply 5 and with White to move at ply 12. That is two occurrences of
// the position, not three.
TEST_F(GameRecordTest, PlacementWithTheOtherSideToMoveIsNoRepetition)
{
    start_from("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(repetition_ply({"e1e2", "e8d8", "e2d1", "d8e8", "d1e1", "e8d8", "e1e2", "d8e8", "e2d1", "e8d8",
                              "d1e1", "d8e8"}),
              0);
    // The same walk once more brings the third real occurrence.
    EXPECT_EQ(repetition_ply({"e1e2", "e8d8", "e2d1", "d8e8", "d1e1", "e8d8", "e1e2"}), 0);
    EXPECT_EQ(repetition_ply({"d8e8", "e2d1", "e8d8", "d1e1", "d8e8"}), 5);
}

TEST_F(GameRecordTest, LostCastlingRightHidesRepetitionsUntilTheNextCaptureOrPawnMove)
{
    // The working board keeps the snapshot's rights, which the game board has lost.
    EXPECT_EQ(repetition_ply({"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8", "g1f3", "g8f6",
                              "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}),
              0);
    // Single steps: a double step's en-passant words would stay on the working board too.
    play({"e2e3", "e7e6", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"});
    EXPECT_FALSE(console_is_threefold_repetition());
    play({"f6g8"});
    EXPECT_TRUE(console_is_threefold_repetition());
}

// The record grows until the heap is exhausted: the program says so, without a line end, and
// ends with a failure status instead of going on without the node.
TEST_F(GameRecordTest, ARecordThatCannotGrowEndsTheProgramWithItsMessage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator reports an exhausted heap itself";
#else
    start_from("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
    const MoveNode out = move_on(console_state.game_board, "g1f3");
    expect_record_runs_out_of_memory([&] {
        console_commit_move_to_game(out);
        console_state.game_board.side_to_move = SIDE_WHITE;
        console_state.game_board.squares[square_index(6, 0)] = WHITE_KNIGHT;
    });
#endif
}

}  // namespace
