// A leaf's key packs the board's flags, en-passant file and the phase into one word: every one
// of them must still tell two leaves apart, and a record a position of play cannot hold must
// not be kept at all.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_state.h"
#include "engine/leaf_cache.h"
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
    void SetUp() override { search_state.game_phase = PHASE_MIDDLEGAME; }
    void TearDown() override { search_state.game_phase = PHASE_OPENING; }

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
}

}  // namespace
