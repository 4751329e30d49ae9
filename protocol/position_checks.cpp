/*
 * Checks a set-up position against its own pieces. Castling and en-passant rights that the board
 * contradicts are cleared in place, while is_playable_position changes nothing and gives a verdict
 * on the kings.
 */
#include "protocol/position_checks.h"

#include <cstdint>

#include "engine/legality.h"

namespace {

constexpr std::uint32_t FILE_A = 0;
constexpr std::uint32_t FILE_E = 4;
constexpr std::uint32_t FILE_H = 7;
constexpr std::uint32_t RANK_1 = 0;
constexpr std::uint32_t RANK_8 = 7;

bool holds(const Board& board, std::uint32_t file, std::uint32_t rank, PieceCode code)
{
    return board.squares[square_index(file, rank)] == code;
}

// Can clear a right but not grant one, so a right that was not given stays off even with king and
// rook at home.
void keep_right_if(std::uint32_t& right, bool supported)
{
    if (!supported) {
        right = 0;
    }
}

// Describes a double step by the side not to move, so one test serves both colours. Ranks are
// indices from 0, which is why the digit '6' goes with index 5.
struct EnPassantGeometry {
    char rank_digit;         // rank of the square passed over
    std::uint32_t passed;    // rank index of that square
    std::uint32_t origin;    // rank the pawn came from
    std::uint32_t arrival;   // rank the pawn stands on
    PieceCode pawn;          // the pawn that made the double step
};

// A black pawn going from e7 over e6 to e5 passes rank indices 6, 5 and 4.
constexpr EnPassantGeometry WHITE_TO_CAPTURE = {'6', 5, 6, 4, BLACK_PAWN};
// A white pawn going from e2 over e3 to e4 passes rank indices 1, 2 and 3.
constexpr EnPassantGeometry BLACK_TO_CAPTURE = {'3', 2, 1, 3, WHITE_PAWN};

}  // namespace

void clear_unsupported_castling(Board& board)
{
    // Both rights of a colour need its king, so a king away from home loses both.
    bool white_king_home = holds(board, FILE_E, RANK_1, WHITE_KING);
    bool black_king_home = holds(board, FILE_E, RANK_8, BLACK_KING);
    keep_right_if(board.castle_white_kingside, white_king_home && holds(board, FILE_H, RANK_1, WHITE_ROOK));
    keep_right_if(board.castle_white_queenside, white_king_home && holds(board, FILE_A, RANK_1, WHITE_ROOK));
    keep_right_if(board.castle_black_kingside, black_king_home && holds(board, FILE_H, RANK_8, BLACK_ROOK));
    keep_right_if(board.castle_black_queenside, black_king_home && holds(board, FILE_A, RANK_8, BLACK_ROOK));
}

void clear_inconsistent_en_passant(Board& board, char rank_digit)
{
    // Without the flag the file is reset too, so no leftover file remains.
    if (board.ep_possible == 0) {
        board.ep_file = EP_NONE;
        return;
    }
    const EnPassantGeometry& geometry =
        board.side_to_move == SIDE_WHITE ? WHITE_TO_CAPTURE : BLACK_TO_CAPTURE;
    std::uint32_t file = board.ep_file;
    // The file range is tested first, because holds uses the file to index the board.
    bool consistent = file <= FILE_H && rank_digit == geometry.rank_digit &&
                      holds(board, file, geometry.passed, EMPTY) && holds(board, file, geometry.origin, EMPTY) &&
                      holds(board, file, geometry.arrival, geometry.pawn);
    if (!consistent) {
        board.ep_possible = 0;
        board.ep_file = EP_NONE;
    }
}

bool is_playable_position(const Board& board)
{
    std::uint32_t white_kings = 0;
    std::uint32_t black_kings = 0;
    for (PieceCode code : board.squares) {
        white_kings += code == WHITE_KING ? 1 : 0;
        black_kings += code == BLACK_KING ? 1 : 0;
    }
    // Settled before the check test, which therefore runs just on boards with one king of each
    // colour.
    if (white_kings != 1 || black_kings != 1) {
        return false;
    }
    // The side that has just moved must not have left its king attacked.
    Board turned = board;
    // The check test looks at the side to move, so the turn is flipped on a copy: with White to
    // move, Black's king is examined and the caller's board stays as it is.
    turned.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    return side_to_move_in_check(turned) == 0;
}
