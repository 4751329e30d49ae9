// A node's key must tell apart every window, ply, count of the other side and killer list a node
// can be searched with, and only those: the side to move's own counts are its generation's.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/leaf_cache.h"
#include "engine/move_gen.h"
#include "engine/node_cache.h"
#include "engine/ordering.h"
#include "engine/search_types.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

bool same_key(const NodeKey& a, const NodeKey& b)
{
    for (std::uint32_t word = 0; word < NODE_KEY_WORDS; ++word) {
        if (a.words[word] != b.words[word]) {
            return false;
        }
    }
    return true;
}

class NodeKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        search_state.game_phase = PHASE_LATE_ENDGAME;
        prepare_eval_state(board);
        ASSERT_TRUE(make_leaf_key(board, piece_maps(board), position));
    }
    void TearDown() override
    {
        for (KillerList* list : {&killers, &other}) {
            free_killer_list(*list);
        }
        release_eval_state();
        search_state.game_phase = PHASE_OPENING;
    }

    NodeKey key_with(const KillerList& list, std::int32_t alpha = -50, std::int32_t beta = 50, std::int32_t ply = 5)
    {
        NodeKey key{};
        EXPECT_TRUE(make_node_key(position, list, board.side_to_move, alpha, beta, ply, key));
        return key;
    }

    Board board = board_from_fen("8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1");
    LeafKey position{};
    KillerList killers{};
    KillerList other{};
};

TEST_F(NodeKeyTest, WindowPlyOtherSideCountsAndKillersTellNodesApart)
{
    remember_killer(move_on(board, "e3d3"), killers);
    remember_killer(move_on(board, "e3f3"), killers);
    const NodeKey base = key_with(killers);
    EXPECT_TRUE(same_key(base, key_with(killers)));
    EXPECT_TRUE(node_slot_holds(NodeSlot{base, {}}, key_with(killers)));

    EXPECT_FALSE(same_key(base, key_with(killers, -49, 50, 5))) << "alpha";
    EXPECT_FALSE(same_key(base, key_with(killers, -50, 51, 5))) << "beta";
    EXPECT_FALSE(same_key(base, key_with(killers, -50, 50, 6))) << "ply";

    // White to move: Black's counts came from the node above, White's come from this node's own
    // generation.
    for (std::uint16_t* count : {&eval_state.black_move_count, &eval_state.black_target_count}) {
        ++*count;
        EXPECT_FALSE(same_key(base, key_with(killers))) << "a count of the other side";
        --*count;
    }
    for (std::uint16_t* count : {&eval_state.white_move_count, &eval_state.white_target_count}) {
        ++*count;
        EXPECT_TRUE(same_key(base, key_with(killers))) << "a count of the side to move";
        --*count;
    }

    // The same killers in the other order, one killer fewer, and a killer of another piece on
    // the same squares.
    remember_killer(move_on(board, "e3f3"), other);
    EXPECT_FALSE(same_key(base, key_with(other))) << "one killer";
    remember_killer(move_on(board, "e3d3"), other);
    EXPECT_FALSE(same_key(base, key_with(other))) << "killers in the other order";
    MoveNode queen_step = move_on(board, "e3d3");
    queen_step.piece = WHITE_QUEEN;
    remember_killer(queen_step, killers);
    EXPECT_FALSE(same_key(base, key_with(killers))) << "a killer of another piece";
}

}  // namespace
