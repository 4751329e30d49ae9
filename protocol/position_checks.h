#pragma once
// What a set-up position must satisfy before the engine plays on it.

#include "engine/board.h"

// Clears every castling right whose king or rook is not on its home square.
void clear_unsupported_castling(Board& board);

// Clears the en-passant words unless `rank_digit` names the rank of a double step just made
// by the side not to move ('6' with White to move, '3' with Black), the square and the one
// behind it are empty and the enemy pawn stands in front of it.
void clear_inconsistent_en_passant(Board& board, char rank_digit);

// True when each colour has exactly one king and the side not to move is not in check.
bool is_playable_position(const Board& board);
