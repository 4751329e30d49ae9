#pragma once
// The captures and last-rank pawn moves of the side to move, found from the square sets
// instead of a board scan.

#include "engine/board.h"
#include "engine/move.h"
#include "engine/piece_maps.h"

// The same moves as generate_captures, in an order of their own: for each own piece, its
// captures, and for a pawn about to promote its step to the last rank as well.
MoveList generate_capture_set(const Board& board);

// The same, from the square sets `maps` of `board`.
MoveList generate_capture_set(const Board& board, const PieceMaps& maps);
