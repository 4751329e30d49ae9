// The game record and the announcement of the engine's moves.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "protocol/announcement.h"
#include "protocol/game_record.h"
#include "tests/protocol/protocol_fixture.h"
#include "tests/support/address_limit.h"
#include "tests/support/move_texts.h"

namespace {

using GameRecordTest = ProtocolTest;

// Plays moves straight into the shared game_state and checks what the record keeps, then checks
// the text printed for the engine's own move. Here each move text is looked up on the board as the
// previous commit left it, so the calls must follow one another as a real game would. The
// announcement tests instead place a move and a score in search_state and compare the captured
// output. Their resignation count lives in game_state and carries over from one announcement to
// the next within a test.
void commit(const char* text) { commit_move_to_game(move_on(game_state.game_board, text)); }

TEST_F(GameRecordTest, ReversibleMovesCountAndIrreversibleOnesTakeASnapshot)
{
    set_position("4k3/8/8/3p4/8/8/4P3/4K1N1 w - - 0 1");
    commit("g1f3");
    EXPECT_EQ(game_state.fifty_move_counter, 1u);
    EXPECT_EQ(game_state.history.last_irreversible, nullptr);
    // The knight has moved on game_board, but the snapshot still shows it on g1: a reversible move
    // leaves the snapshot where it was.
    EXPECT_TRUE(same_board(game_state.snapshot_board, board_from_fen("4k3/8/8/3p4/8/8/4P3/4K1N1 w - - 0 1")));

    commit("e8e7");
    EXPECT_EQ(game_state.fifty_move_counter, 2u);

    commit("e2e4");  // a pawn move
    EXPECT_EQ(game_state.fifty_move_counter, 0u);
    // The pointer names the node of the irreversible move itself, which at this moment is also the
    // newest node.
    EXPECT_EQ(game_state.history.last_irreversible, game_state.history.history_tail);
    EXPECT_TRUE(same_board(game_state.snapshot_board, game_state.game_board));

    commit("e7e6");
    commit("f3d4");
    EXPECT_EQ(game_state.fifty_move_counter, 2u);
    commit("d5e4");  // a capture
    EXPECT_EQ(game_state.fifty_move_counter, 0u);
    EXPECT_EQ(game_state.history.last_irreversible, game_state.history.history_tail);
    // same_board compares every word, so the side to move and the castling and en-passant fields
    // must match the FEN as well as the pieces.
    EXPECT_TRUE(same_board(game_state.snapshot_board, board_from_fen("8/8/4k3/8/3Np3/8/8/4K3 w - - 0 1")));

    // Six copies linked both ways, oldest first.
    int count = 0;
    // Trails one node behind, so the first prev must be null and the last node visited must be the
    // tail.
    const MoveNode* previous = nullptr;
    for (const MoveNode* node = game_state.history.history_head; node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, previous);
        previous = node;
        ++count;
    }
    EXPECT_EQ(count, 6);
    EXPECT_EQ(previous, game_state.history.history_tail);
    EXPECT_EQ(game_state.history.history_head->piece, WHITE_KNIGHT);
}


TEST_F(GameRecordTest, ARecordThatCannotGrowEndsTheProgramWithItsMessage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator reports an exhausted heap itself";
#else
    set_position("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
    const MoveNode out = move_on(game_state.game_board, "g1f3");
    // The board is put back after each commit, White to move and a knight on g1 (file 6, rank 0),
    // so that the same move fits again at the next call and the record is what grows.
    expect_record_runs_out_of_memory([&] {
        commit_move_to_game(out);
        game_state.game_board.side_to_move = SIDE_WHITE;
        game_state.game_board.squares[square_index(6, 0)] = WHITE_KNIGHT;
    });
#endif
}

// Announcing leaves game_board alone, which is why the tests can announce g1f3 repeatedly from one
// position.
class AnnouncementTest : public ProtocolTest {
protected:
    // The engine has played `move` after a think that scored `score`; returns what is printed.
    static std::string announce(const char* move, std::int32_t score)
    {
        search_state.best_move = move_on(game_state.game_board, move);
        search_state.last_root_score = score;
        ::testing::internal::CaptureStdout();
        announce_engine_move();
        return ::testing::internal::GetCapturedStdout();
    }
};

const std::string RESIGNATION_TEXT = "kestrova resigns\n\noh well, I knew I should've\ntaken up checkers instead!!!\n\n";

TEST_F(AnnouncementTest, TheThirdBadThinkInARowResigns)
{
    game_state.engine_side = ENGINE_SIDE_BLACK;
    // The count goes by thinks and not by how bad they are: -1200 and -5000 each add one, and the
    // third prints the resignation in place of the move. The result is 1-0 because the engine has
    // Black.
    EXPECT_EQ(announce("g1f3", -1200), "move g1f3\n");
    EXPECT_EQ(announce("g1f3", -5000), "move g1f3\n");
    EXPECT_EQ(announce("g1f3", -1200), " thinking about resigning ..\n" + RESIGNATION_TEXT + "1-0 {Kestrova resigns}\n");
    EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_NONE);

    // Past three the remark comes before every move, without a second resignation.
    game_state.engine_side = ENGINE_SIDE_BLACK;
    // The resignation set engine_side to none but left the count standing, so the side is restored
    // by hand and the next bad score already brings the remark.
    EXPECT_EQ(announce("g1f3", -1300), " thinking about resigning ..\nmove g1f3\n");
    EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_BLACK);
}

TEST_F(AnnouncementTest, AThinkAboveTheResignScoreStartsTheCountAgain)
{
    game_state.engine_side = ENGINE_SIDE_WHITE;
    announce("g1f3", -1200);
    announce("g1f3", -1200);
    // -1200 still counts as bad and -1199 does not, so the two earlier thinks are forgotten and
    // three new ones are needed.
    EXPECT_EQ(announce("g1f3", -1199), "move g1f3\n");
    EXPECT_EQ(game_state.resign_counter, 0);
    announce("g1f3", -2000);
    announce("g1f3", -2000);
    EXPECT_EQ(announce("g1f3", -2000), " thinking about resigning ..\n" + RESIGNATION_TEXT + "0-1 {Kestrova resigns}\n");
}

TEST_F(AnnouncementTest, WinningRemarkOnlyAboveAThousand)
{
    EXPECT_EQ(announce("g1f3", 1000), "move g1f3\n");
    EXPECT_EQ(announce("g1f3", 1001), " thinking about winning!! ..\nmove g1f3\n");
}

TEST_F(AnnouncementTest, PromotionsCarryTheirLetterInTheMoversCase)
{
    set_position("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(announce("e7e8Q", 0), "move e7e8Q\n");
    set_position("4k3/8/8/8/8/8/3p4/K7 b - - 0 1");
    EXPECT_EQ(announce("d2d1n", 0), "move d2d1n\n");
}

}  // namespace
