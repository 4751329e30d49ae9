// A leaf's key packs the board's flags, en-passant file, the phase and the evaluation state's
// counters and flags into a few words: every one of them must still tell two leaves apart, and
// a record or state a position of play cannot hold must not be kept at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/leaf_cache.h"
#include "engine/move_gen.h"
#include "engine/tracking.h"
#include "engine/search_types.h"
#include "tests/support/fen.h"

namespace {

bool same_key(const LeafKey& a, const LeafKey& b)
{
    for (std::uint32_t word = 0; word < LEAF_KEY_WORDS; ++word) {
        if (a.words[word] != b.words[word]) {
            return false;
        }
    }
    return true;
}

class LeafKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        search_state.game_phase = PHASE_MIDDLEGAME;
        prepare_eval_state(board);
    }
    void TearDown() override
    {
        release_eval_state();
        search_state.game_phase = PHASE_OPENING;
    }

    // Builds the state for the board afresh.
    void restate()
    {
        release_eval_state();
        prepare_eval_state(board);
    }

    // A position with every castling right and no en passant, so each flag can be turned on
    // and off on its own.
    Board board = board_from_fen("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
};

TEST_F(LeafKeyTest, EveryFlagFilePhaseAndSetTellsLeavesApart)
{
    LeafKey base{};
    ASSERT_TRUE(make_leaf_key(board, piece_maps(board), base));
    LeafKey again{};
    ASSERT_TRUE(make_leaf_key(board, piece_maps(board), again));
    EXPECT_TRUE(same_key(base, again));

    struct Change {
        const char* name;
        void (*apply)(Board&);
    };
    const Change changes[] = {
        {"side to move", [](Board& b) { b.side_to_move ^= 1; }},
        {"white kingside", [](Board& b) { b.castle_white_kingside ^= 1; }},
        {"white queenside", [](Board& b) { b.castle_white_queenside ^= 1; }},
        {"black kingside", [](Board& b) { b.castle_black_kingside ^= 1; }},
        {"black queenside", [](Board& b) { b.castle_black_queenside ^= 1; }},
        {"en passant open", [](Board& b) { b.ep_possible ^= 1; }},
        {"en-passant file", [](Board& b) { b.ep_file = 3; }},
        {"a piece's code", [](Board& b) { b.squares[square_index(0, 0)] = WHITE_QUEEN; }},
    };
    for (const Change& change : changes) {
        Board changed = board;
        change.apply(changed);
        LeafKey key{};
        ASSERT_TRUE(make_leaf_key(changed, piece_maps(changed), key)) << change.name;
        EXPECT_FALSE(same_key(base, key)) << change.name;
    }
    // The same board reached along another line: the state's counters and flags differ.
    struct StateChange {
        const char* name;
        std::int32_t* field;
        std::int32_t by;
    };
    const StateChange state_changes[] = {
        {"balance and total alike", &eval_state.material_diff_change, 100},
        {"total alone", &eval_state.material_total_change, 200},
        {"white pawns", &eval_state.white_pawns, 1},
        {"black pawns", &eval_state.black_pawns, -1},
        {"white promotions", &eval_state.white_promotions, 1},
        {"black promotions", &eval_state.black_promotions, 2},
    };
    for (const StateChange& change : state_changes) {
        *change.field += change.by;
        if (change.field == &eval_state.material_diff_change) {
            eval_state.material_total_change += change.by;
        }
        LeafKey key{};
        ASSERT_TRUE(make_leaf_key(board, piece_maps(board), key)) << change.name;
        EXPECT_FALSE(same_key(base, key)) << change.name;
        restate();
    }
    for (std::uint32_t* flag : {&eval_state.white_home[1], &eval_state.black_home[7], &eval_state.white_castled,
                                &eval_state.black_castled}) {
        *flag ^= 1;
        LeafKey key{};
        ASSERT_TRUE(make_leaf_key(board, piece_maps(board), key));
        EXPECT_FALSE(same_key(base, key)) << "home or castled flag " << (flag - eval_state.white_home);
        *flag ^= 1;
    }
    for (GamePhase phase : {PHASE_OPENING, PHASE_ENDGAME, PHASE_LATE_ENDGAME, PHASE_MATING}) {
        search_state.game_phase = phase;
        LeafKey key{};
        ASSERT_TRUE(make_leaf_key(board, piece_maps(board), key)) << phase;
        EXPECT_FALSE(same_key(base, key)) << phase;
    }
}

TEST_F(LeafKeyTest, RecordsOutsidePlayAreNotKept)
{
    struct Change {
        const char* name;
        void (*apply)(Board&);
    };
    const Change changes[] = {
        {"flag of 2", [](Board& b) { b.castle_black_queenside = 2; }},
        {"high flag bit", [](Board& b) { b.side_to_move = 1U << 31; }},
        {"file past the board", [](Board& b) { b.ep_file = EP_NONE + 1; }},
        {"unknown code", [](Board& b) { b.squares[square_index(4, 4)] = BLACK_PAWN + 1; }},
    };
    for (const Change& change : changes) {
        Board changed = board;
        change.apply(changed);
        LeafKey key{};
        EXPECT_FALSE(make_leaf_key(changed, piece_maps(changed), key)) << change.name;
    }
    // A state that does not describe the board: a king elsewhere than the board's, a home flag
    // neither 0 nor 1.
    eval_state.black_king.file = 3;
    LeafKey key{};
    EXPECT_FALSE(make_leaf_key(board, piece_maps(board), key)) << "black king elsewhere";
    restate();
    eval_state.white_home[0] = 2;
    EXPECT_FALSE(make_leaf_key(board, piece_maps(board), key)) << "home flag of 2";
}

// Tracks and takes back every move of `fen` one after another as the search does, checking the
// key parts a leaf takes from its parent and its move against those made afresh on the board
// after the move with the state tracked along.
void check_key_parts(const char* fen, bool pieces_came_back)
{
    Board board = board_from_fen(fen);
    prepare_eval_state(board);
    // Pieces that left their home squares and came back along the line have no home flag;
    // taking a move back from such a square sets it again.
    if (pieces_came_back) {
        std::fill(std::begin(eval_state.white_home), std::end(eval_state.white_home), 0U);
        std::fill(std::begin(eval_state.black_home), std::end(eval_state.black_home), 0U);
    }
    const PieceMaps maps = piece_maps(board);
    LeafKeyParts parts = leaf_key_parts(board, maps);
    ASSERT_TRUE(parts.board_kept);
    MoveList list = generate_moves(board);
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const CountChanges changes = tracking_do_counts(*move);
        Board* child = make_move_copy(board, *move);
        const PieceMaps child_maps = piece_maps(*child);
        BoardKey afresh{};
        StateKey state_afresh{};
        const bool kept =
            make_board_key(board_words(*child), child_maps, afresh) &&
            make_state_key(child_maps.by_code[WHITE_KING], child_maps.by_code[BLACK_KING], state_afresh);
        BoardKey followed{};
        if (board_key_after_move(parts.board, board, *move, followed)) {
            ASSERT_TRUE(kept);
            for (std::uint32_t bit = 0; bit < 4; ++bit) {
                EXPECT_EQ(followed.planes[bit], afresh.planes[bit]);
            }
            EXPECT_EQ(followed.words, afresh.words);
        }
        if (kept && parts.state_kept && keeps_state_key(maps, *move)) {
            EXPECT_EQ(parts.state.material, state_afresh.material);
            EXPECT_EQ(parts.state.flags, state_afresh.flags);
            EXPECT_EQ(parts.state.counters, state_afresh.counters);
        }
        release_board(child);
        tracking_undo_counts(*move, changes);
        key_parts_after_move_taken_back(parts, maps, *move);
    }
    free_move_list(&list);
    release_eval_state();
}

// Castling, double steps beside pawns, captures, promotions, king steps on and off the back
// ranks, in every phase, with the home flags as the position gives them and as a line that
// took the pieces away and back leaves them.
TEST(LeafKeyParts, ThoseTakenFromTheMoveAreThoseOfTheBoardAfterIt)
{
    const char* const positions[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
        "8/2P1k3/8/3pP3/8/8/5Kp1/7R w - d6 0 1",
        "r3k3/1P6/8/8/8/8/6p1/4K2R b K - 0 1",
    };
    for (const char* fen : positions) {
        for (GamePhase phase : {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDGAME, PHASE_LATE_ENDGAME, PHASE_MATING}) {
            for (const bool pieces_came_back : {false, true}) {
                SCOPED_TRACE(testing::Message() << fen << " phase " << phase << " came back " << pieces_came_back);
                search_state.game_phase = phase;
                check_key_parts(fen, pieces_came_back);
            }
        }
    }
    search_state.game_phase = PHASE_OPENING;
}

}  // namespace
