// kestrova's bindings of the engine core's edition points.

#include "engine/edition.h"

#include "engine/capture_set.h"
#include "engine/engine_state.h"
#include "engine/move_gen.h"

Board* edition_make_move_copy(const Board& board, const MoveNode& move) { return make_move_copy(board, move); }

MoveList edition_generate_moves(const Board& board) { return generate_moves(board); }

// The capture set comes in the order the capture search tries it.
MoveList edition_generate_captures(const Board& board, const PieceMaps& maps)
{
    return generate_capture_set(board, maps);
}

// The capture set needs no board of its own.
MoveList edition_generate_captures_after(const Board& board, const MoveNode& move, const PieceMaps& maps,
                                         Board*& child)
{
    child = nullptr;
    return generate_capture_set_after(board, move, maps);
}

const std::int32_t ISOLATED_PAWN_PENALTY = 14;
const std::int32_t OPENING_EARLY_QUEEN_WEIGHT = 11;

namespace {

// Adds `amount` for every pawn of the given code on the listed squares.
void score_pawns(const Board& board, PieceCode pawn, const std::uint32_t (&squares)[4], std::int32_t amount)
{
    for (std::uint32_t index : squares) {
        if (board.squares[index] == pawn) {
            eval_state.eval_accumulator += amount;
        }
    }
}

constexpr std::uint32_t CENTRE[4] = {square_index(3, 3), square_index(3, 4), square_index(4, 3), square_index(4, 4)};
constexpr std::uint32_t WIDE_CENTRE[4] = {square_index(2, 3), square_index(2, 4), square_index(5, 3),
                                          square_index(5, 4)};
constexpr std::uint32_t WHITE_THIRD_RANK[4] = {square_index(2, 2), square_index(3, 2), square_index(4, 2),
                                               square_index(5, 2)};
constexpr std::uint32_t BLACK_SIXTH_RANK[4] = {square_index(2, 5), square_index(3, 5), square_index(4, 5),
                                               square_index(5, 5)};

}  // namespace

// Centre pawns in the opening: the four centre squares, the wide centre, and a pawn's first
// step towards the centre (which counts only for its own side).
void eval_centre_pawns(const Board& board)
{
    score_pawns(board, WHITE_PAWN, CENTRE, 25);
    score_pawns(board, BLACK_PAWN, CENTRE, -25);
    score_pawns(board, WHITE_PAWN, WIDE_CENTRE, 18);
    score_pawns(board, BLACK_PAWN, WIDE_CENTRE, -18);
    score_pawns(board, WHITE_PAWN, WHITE_THIRD_RANK, 10);
    score_pawns(board, BLACK_PAWN, BLACK_SIXTH_RANK, -10);
}
