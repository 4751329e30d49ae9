// The side sets that the search carries from node to node, and the destinations a generation
// reports, each checked against what the board and the list themselves say.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "tests/support/fen.h"
#include "tests/support/perft.h"

namespace {

MoveTargets targets_of_list(const MoveNode* list)
{
    MoveTargets targets{0, 0, false};
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        ++targets.count;
        targets.squares |= std::uint64_t{1} << square_index(move->to.file, move->to.rank);
    }
    return targets;
}

// Walks every pseudo-legal line to `depth`, comparing at each node the sets carried along with
// the sets of the board; returns the number of nodes compared.
std::uint64_t walk(const Board& board, const SideSets& sides, std::uint32_t depth, const std::string& line)
{
    const SideSets fresh = side_sets(board);
    EXPECT_EQ(sides.white, fresh.white) << line;
    EXPECT_EQ(sides.black, fresh.black) << line;
    MoveTargets targets{};
    MoveList list = generate_mapped_moves(board, sides, targets);
    const MoveTargets from_list = targets_of_list(list);
    EXPECT_EQ(targets.squares, from_list.squares) << line;
    EXPECT_EQ(targets.count, from_list.count) << line;
    std::uint64_t nodes = 1;
    if (depth > 0) {
        for (const MoveNode* move = list; move != nullptr; move = move->next) {
            Board* child = make_move_copy(board, *move);
            char text[6];
            move_text(*move, text);
            nodes += walk(*child, side_sets_after(sides, *move, *child), depth - 1, line + " " + text);
            release_board(child);
        }
    }
    free_move_list(&list);
    return nodes;
}

// Castling with and without its rook, en passant, promotions with and without capture.
TEST(SideSets, CarriedSetsMatchTheBoardAlongEveryLine)
{
    for (const PerftPosition& position : PERFT_POSITIONS) {
        const Board board = board_from_fen(position.fen);
        EXPECT_GT(walk(board, side_sets(board), 3, std::string(position.name)), 1u);
    }
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w KQ -", "r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6"}) {
        const Board board = board_from_fen(fen);
        walk(board, side_sets(board), 3, fen);
    }
}

TEST(SideSets, SetsFollowTheScanOrder)
{
    const SideSets sides = side_sets(board_from_fen(START_FEN));
    EXPECT_EQ(sides.white, 0x000000000000ffffULL);
    EXPECT_EQ(sides.black, 0xffff000000000000ULL);
}

}  // namespace
