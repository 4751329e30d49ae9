// The record pools: every record taken is a block of its own until it is returned, and the
// count of held blocks sees them in the pooled and in the pass-through build alike.

#include <gtest/gtest.h>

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
