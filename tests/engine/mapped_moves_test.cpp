// The generation from a set of own squares, with the destinations it reports, against the plain
// generation and against its own list.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "engine/piece_maps.h"
#include "tests/engine/hand_moves.h"
#include "tests/support/fen.h"
#include "tests/support/perft.h"

namespace {

// The set of the mover's squares in the form `generate_mapped_moves` is given here. The king code
// passed to `side_squares` only names the side.
std::uint64_t own_in_scan_order(const Board& board)
{
    return in_scan_order(side_squares(piece_maps(board), board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING));
}

// Compares the two generations at `board` and at every node below it to `depth`.
void compare_along_lines(const Board& board, std::uint32_t depth, const std::string& line)
{
    MoveTargets targets{};
    // The mapped generation fills `targets` while building its list; the plain list is the
    // reference for moves and order.
    MoveList mapped = generate_mapped_moves(board, own_in_scan_order(board), targets);
    MoveList plain = generate_moves(board);
    // The same summary, recomputed from the list itself.
    MoveTargets from_list{0, 0, false};
    const MoveNode* other = plain;
    for (const MoveNode* move = mapped; move != nullptr; move = move->next, other = other->next) {
        // Stops this call before a null `other` is dereferenced when the plain list is shorter.
        ASSERT_NE(other, nullptr) << line;
        EXPECT_TRUE(moves_equal(move, other)) << line << ": " << text_of(*move) << " " << text_of(*other);
        ++from_list.count;
        // Squares form a set while `count` counts moves: four promotions on b8 add 4 to the count
        // but a single bit here.
        from_list.squares |= std::uint64_t{1} << square_index(move->to.file, move->to.rank);
        from_list.gains = from_list.gains || move->captured != EMPTY || move->promotion != EMPTY;
    }
    // A node left over would mean that the mapped list ended too early.
    EXPECT_EQ(other, nullptr) << line;
    EXPECT_EQ(targets.squares, from_list.squares) << line;
    EXPECT_EQ(targets.count, from_list.count) << line;
    EXPECT_EQ(targets.gains, from_list.gains) << line;
    if (depth > 0) {
        for (const MoveNode* move = mapped; move != nullptr; move = move->next) {
            // Each child lives only for its own subtree; depth 2 therefore compares boards after
            // zero, one and two moves.
            Board* child = make_move_copy(board, *move);
            compare_along_lines(*child, depth - 1, line + " " + text_of(*move));
            release_board(child);
        }
    }
    free_move_list(&mapped);
    free_move_list(&plain);
}

// Castling with and without its rook, en passant, promotions with and without capture.
TEST(MappedMoves, SameListAndTheDestinationsOfItsMoves)
{
    for (const PerftPosition& position : PERFT_POSITIONS) {
        compare_along_lines(board_from_fen(position.fen), 2, std::string(position.name));
    }
    // Rights without rooks first, then castling rights together with an open en passant.
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w KQ -", "r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6"}) {
        compare_along_lines(board_from_fen(fen), 2, fen);
    }
}

// Scan order numbers squares along the ranks from a1, so White's two starting ranks fill the low
// 16 bits and b1 is bit 1.
TEST(MappedMoves, ScanOrderPutsTheRanksFirst)
{
    EXPECT_EQ(in_scan_order(side_squares(piece_maps(board_from_fen(START_FEN)), WHITE_KING)), 0x000000000000ffffULL);
    EXPECT_EQ(in_scan_order(std::uint64_t{1} << square_index(1, 0)), scan_bit(square_index(1, 0)));
    EXPECT_EQ(scan_bit(square_index(1, 0)), std::uint64_t{1} << 1);
}

}  // namespace
