// kestrova-console's bindings of the engine core's edition points.

#include "engine/edition.h"

#include "console/edition_variants.h"
#include "engine/capture_set.h"
#include "engine/engine_state.h"

Board* edition_make_move_copy(const Board& board, const MoveNode& move) { return console_make_move_copy(board, move); }

MoveList edition_generate_moves(const Board& board) { return console_generate_moves(board); }

// The capture search tries these most valuable victim first, as kestrova's does, not in the
// scan's file-major list order: a capture node's exact value does not depend on the order its
// moves are tried in, only how soon it cuts, so the moves the edition plays are the same.
MoveList edition_generate_captures(const Board& board, const PieceMaps&)
{
    MoveList list = console_generate_captures(board);
    order_captures_to_try(&list);
    return list;
}

// The scan reads the board after the move.
MoveList edition_generate_captures_after(const Board& board, const MoveNode& move, const PieceMaps& maps,
                                         Board*& child)
{
    child = edition_make_move_copy(board, move);
    return edition_generate_captures(*child, maps);
}

const std::int32_t ISOLATED_PAWN_PENALTY = 20;
const std::int32_t OPENING_EARLY_QUEEN_WEIGHT = 7;

namespace {

struct CentreSquare {
    std::uint32_t index;
    std::int32_t amount;
};

constexpr CentreSquare CENTRE_SQUARES[] = {
    {square_index(3, 3), 25}, {square_index(3, 4), 25}, {square_index(4, 3), 25}, {square_index(4, 4), 25},
    {square_index(2, 3), 18}, {square_index(2, 4), 18}, {square_index(5, 3), 18}, {square_index(5, 4), 18},
    {square_index(3, 2), 10}, {square_index(4, 2), 10}, {square_index(3, 5), 10}, {square_index(4, 5), 10},
};

}  // namespace

// Centre pawns in the opening. A pawn on d3, e3, d6 or e6 counts for its colour whichever
// way that colour moves.
void eval_centre_pawns(const PieceMaps& maps)
{
    for (const CentreSquare& square : CENTRE_SQUARES) {
        const SquareSet bit = SquareSet{1} << square.index;
        if ((maps.by_code[WHITE_PAWN] & bit) != 0) {
            eval_state.eval_accumulator += square.amount;
        } else if ((maps.by_code[BLACK_PAWN] & bit) != 0) {
            eval_state.eval_accumulator -= square.amount;
        }
    }
}
