#pragma once
// The captures and last-rank pawn moves of the side to move, found from the square sets
// instead of a board scan.

#include "engine/board.h"
#include "engine/move.h"
#include "engine/piece_maps.h"

// The same moves as generate_captures, in the order the capture search tries them: any king
// capture first, then the other captures by victim, the most valuable first, with the
// promotions after the queen captures; among one kind of victim the cheapest taker first.
MoveList generate_capture_set(const Board& board);

// The same, from the square sets `maps` of `board`.
MoveList generate_capture_set(const Board& board, const PieceMaps& maps);

// The capture set of the board that `move` played on `board` gives, from `maps`, that board's
// square sets, without that board: for a move that changes only its own two squares (no
// castling, no en passant) and is no pawn's step of two ranks.
MoveList generate_capture_set_after(const Board& board, const MoveNode& move, const PieceMaps& maps);

// Puts a list of captures and promotions in an order the capture search can take: any king
// capture first, then by the greatest gain, among equal gains the cheapest mover first (the
// order among equals kept).
void order_captures_to_try(MoveList* list);
