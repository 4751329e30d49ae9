#pragma once
// The points where an engine program binds its own variants into the shared engine core.
// Each program links exactly one set of definitions, so the binding is fixed at link time
// and costs an ordinary call.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/piece_maps.h"

// Copy-make as the edition plays it.
Board* edition_make_move_copy(const Board& board, const MoveNode& move);

// Pseudo-legal moves of the side to move, in the edition's scan order.
MoveList edition_generate_moves(const Board& board);

// Captures and last-rank pawn moves, in the order the capture search tries them, which decides
// only how soon it cuts, except that a king capture, when there is one, must come first (see
// order_captures_to_try). `maps` are the square sets of `board`, for an edition that uses them.
MoveList edition_generate_captures(const Board& board, const PieceMaps& maps);

// The same list for the board that `move` played on `board` gives, where `move` changes only its
// own two squares and is no pawn's step of two ranks; `maps` are that board's square sets.
// `child` is set to that board when the edition made it to find the list, else to null.
MoveList edition_generate_captures_after(const Board& board, const MoveNode& move, const PieceMaps& maps,
                                         Board*& child);

// The evaluation's edition values.
extern const std::int32_t ISOLATED_PAWN_PENALTY;
extern const std::int32_t OPENING_EARLY_QUEEN_WEIGHT;

// The opening's centre-pawn rule, from the pawns of `maps`; adds to the evaluation accumulator.
void eval_centre_pawns(const PieceMaps& maps);
