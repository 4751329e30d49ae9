// The record pools: every record taken is a block of its own until it is returned, and the
// count of held blocks sees them in the pooled and in the pass-through build alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/board.h"
#include "engine/move.h"
#include "tests/support/live_blocks.h"

namespace {

// More than one chunk's worth, so a refill happens while records are held.
constexpr std::size_t MANY = 1500;

TEST(RecordPool, HeldRecordsAreDistinctWholeBlocksAndReturnedOnes)
{
    std::vector<MoveNode*> nodes;
    nodes.reserve(MANY);
    const std::int64_t before = held_blocks();
    for (std::size_t i = 0; i < MANY; ++i) {
        MoveNode* const node = allocate_move_node();
        std::memset(node, static_cast<int>(i & 0xff), sizeof *node);
        nodes.push_back(node);
    }
    EXPECT_EQ(held_blocks(), before + static_cast<std::int64_t>(MANY));
    EXPECT_EQ(std::set<MoveNode*>(nodes.begin(), nodes.end()).size(), MANY);
    for (std::size_t i = 0; i < MANY; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(nodes[i]) % alignof(MoveNode), 0U);
        const auto* const bytes = reinterpret_cast<const unsigned char*>(nodes[i]);
        for (std::size_t b = 0; b < sizeof(MoveNode); ++b) {
            ASSERT_EQ(bytes[b], static_cast<unsigned char>(i & 0xff)) << "record " << i << " was overwritten";
        }
    }
    for (MoveNode*& node : nodes) {
        release_move_node(node);
    }
    EXPECT_EQ(held_blocks(), before);
}

// A list of `length` new nodes linked through `next` and `prev`.
MoveList new_list(std::size_t length)
{
    MoveList list = nullptr;
    for (std::size_t i = 0; i < length; ++i) {
        MoveNode* const node = allocate_move_node();
        node->prev = nullptr;
        node->next = list;
        if (list != nullptr) {
            list->prev = node;
        }
        list = node;
    }
    return list;
}

// Lists go back whole, as chains that wait behind the free records, between single nodes going
// back: the nodes taken afterwards are still distinct blocks, none of them a node still held,
// and the count of held blocks stays exact throughout.
TEST(RecordPool, ListsGivenBackWholeAreTakenAgainAsDistinctBlocks)
{
    // The containers take their blocks before the count starts.
    std::vector<MoveNode*> kept_nodes;
    std::vector<MoveList> lists;
    std::vector<MoveNode*> singles;
    std::vector<MoveNode*> taken;
    kept_nodes.reserve(40);
    lists.reserve(60);
    singles.reserve(60);
    taken.reserve(MANY);
    const std::int64_t before = held_blocks();
    MoveList kept = new_list(40);
    for (MoveNode* node = kept; node != nullptr; node = node->next) {
        kept_nodes.push_back(node);
    }
    for (std::size_t i = 0; i < 60; ++i) {
        lists.push_back(new_list(1 + i % 9));
        singles.push_back(allocate_move_node());
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        free_move_list(&lists[i]);
        EXPECT_EQ(lists[i], nullptr);
        if (i % 3 == 0) {
            release_move_node(singles[i]);
            singles[i] = nullptr;
        }
    }
    for (MoveNode* node : singles) {
        release_move_node(node);
    }
    EXPECT_EQ(held_blocks(), before + 40);

    for (std::size_t i = 0; i < MANY; ++i) {
        MoveNode* const node = allocate_move_node();
        std::memset(node, 0x5a, sizeof *node);
        taken.push_back(node);
    }
    EXPECT_EQ(count_moves(kept), 40U);
    EXPECT_EQ(held_blocks(), before + 40 + static_cast<std::int64_t>(MANY));
    EXPECT_EQ(std::set<MoveNode*>(taken.begin(), taken.end()).size(), MANY);
    for (MoveNode* node : taken) {
        EXPECT_EQ(std::count(kept_nodes.begin(), kept_nodes.end(), node), 0);
    }
    for (MoveNode* node : taken) {
        release_move_node(node);
    }
    free_move_list(&kept);
    EXPECT_EQ(held_blocks(), before);
}

TEST(RecordPool, BoardsMadeByCopyMakeAreHeldUntilReleased)
{
    Board start{};
    start.side_to_move = SIDE_WHITE;
    start.squares[square_index(4, 1)] = WHITE_PAWN;
    MoveNode step{};
    step.piece = WHITE_PAWN;
    step.from = {4, 1, nullptr, nullptr};
    step.to = {4, 2, nullptr, nullptr};

    std::vector<Board*> boards;
    boards.reserve(MANY);
    const std::int64_t before = held_blocks();
    for (std::size_t i = 0; i < MANY; ++i) {
        boards.push_back(make_move_copy(start, step));
    }
    EXPECT_EQ(held_blocks(), before + static_cast<std::int64_t>(MANY));
    for (Board* board : boards) {
        EXPECT_EQ(board->squares[square_index(4, 2)], WHITE_PAWN);
        EXPECT_EQ(board->squares[square_index(4, 1)], EMPTY);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(board) % alignof(Board), 0U);
        release_board(board);
    }
    EXPECT_EQ(held_blocks(), before);
    release_board(nullptr);
    EXPECT_EQ(held_blocks(), before);
}

}  // namespace
