// A node's key must tell apart every window, ply, count and order of moves a node can be
// searched with, and a list too long to name must not be kept at all.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/leaf_cache.h"
#include "engine/move_gen.h"
#include "engine/node_cache.h"
#include "engine/search_types.h"
#include "tests/support/fen.h"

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
        list = generate_moves(board);
    }
    void TearDown() override
    {
        free_move_list(&list);
        release_eval_state();
        search_state.game_phase = PHASE_OPENING;
    }

    Board board = board_from_fen("8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1");
    LeafKey position{};
    MoveList list = nullptr;
};

TEST_F(NodeKeyTest, WindowPlyCountsAndOrderTellNodesApart)
{
    NodeKey base{};
    ASSERT_TRUE(make_node_key(position, list, count_moves(list), -50, 50, 5, base));
    NodeKey again{};
    ASSERT_TRUE(make_node_key(position, list, count_moves(list), -50, 50, 5, again));
    EXPECT_TRUE(same_key(base, again));
    EXPECT_TRUE(node_slot_holds(NodeSlot{base, {}}, again));

    struct Variant {
        const char* name;
        std::int32_t alpha;
        std::int32_t beta;
        std::int32_t ply;
    };
    for (const Variant& variant : {Variant{"alpha", -49, 50, 5}, Variant{"beta", -50, 51, 5}, Variant{"ply", -50, 50, 6}}) {
        NodeKey key{};
        ASSERT_TRUE(make_node_key(position, list, count_moves(list), variant.alpha, variant.beta, variant.ply, key)) << variant.name;
        EXPECT_FALSE(same_key(base, key)) << variant.name;
    }
    for (std::uint16_t* count : {&eval_state.white_move_count, &eval_state.black_move_count,
                                 &eval_state.white_target_count, &eval_state.black_target_count}) {
        ++*count;
        NodeKey key{};
        ASSERT_TRUE(make_node_key(position, list, count_moves(list), -50, 50, 5, key));
        EXPECT_FALSE(same_key(base, key)) << "a move or target count";
        --*count;
    }
    // The same moves in another order: the last one first.
    MoveNode* last = list;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->prev->next = nullptr;
    last->prev = nullptr;
    last->next = list;
    list->prev = last;
    list = last;
    NodeKey reordered{};
    ASSERT_TRUE(make_node_key(position, list, count_moves(list), -50, 50, 5, reordered));
    EXPECT_FALSE(same_key(base, reordered));
    // One move fewer.
    MoveList rest = list->next;
    list->next = nullptr;
    rest->prev = nullptr;
    NodeKey shorter{};
    ASSERT_TRUE(make_node_key(position, rest, count_moves(rest), -50, 50, 5, shorter));
    EXPECT_FALSE(same_key(base, shorter));
    list->next = rest;
    rest->prev = list;
}

TEST_F(NodeKeyTest, AListLongerThanAKeyNamesIsNotKept)
{
    Board open = board_from_fen("4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1");
    MoveList long_list = generate_moves(open);
    NodeKey key{};
    EXPECT_FALSE(make_node_key(position, long_list, count_moves(long_list), -50, 50, 5, key));
    free_move_list(&long_list);
}

}  // namespace
