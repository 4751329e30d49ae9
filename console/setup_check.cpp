#include "console/setup_check.h"

#include "engine/legality.h"

namespace {

std::uint32_t count_pieces(const Board& board, PieceCode piece)
{
    std::uint32_t count = 0;
    for (PieceCode square : board.squares) {
        count += square == piece ? 1 : 0;
    }
    return count;
}

}  // namespace

bool setup_position_playable(const Board& board)
{
    const std::uint32_t white_kings = count_pieces(board, WHITE_KING);
    const std::uint32_t black_kings = count_pieces(board, BLACK_KING);
    if (white_kings > 1 || black_kings > 1) {
        return false;
    }
    const bool white_to_move = board.side_to_move == SIDE_WHITE;
    if ((white_to_move ? black_kings : white_kings) == 0) {
        return true;
    }
    // The check test looks at the side to move's king: hand the move to the other side.
    Board other = board;
    other.side_to_move = white_to_move ? SIDE_BLACK : SIDE_WHITE;
    return side_to_move_in_check(other) == 0;
}
