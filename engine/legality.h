#pragma once
// The check test and the two legality operations built on it.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/piece_maps.h"

// 1 when the king of the side to move is attacked (a missing king is tested on a1), else 0.
std::int32_t side_to_move_in_check(const Board& board);

// Unlinks and frees every move of `list` after which the mover's own king is attacked.
void remove_illegal_moves(const Board& board, MoveList* list);

// True when some move of `list` (moves of `board`) does not leave the mover's king attacked;
// the first such move ends the test.
bool has_legal_move(const Board& board, const MoveNode* list);

// The same, answered for most moves from `maps`, the square sets of `board`, without a copy.
bool has_legal_move(const Board& board, const MoveNode* list, const PieceMaps& maps);

// 1 when `move` equals a generated move of `board` and does not leave the mover in check.
std::int32_t is_legal_input_move(const Board& board, const MoveNode& move);
