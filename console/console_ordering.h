#pragma once
// Move ordering of the console search: killers (three per side), then gain.

#include "engine/board.h"
#include "engine/move.h"
#include "engine/search_types.h"

// The core's killer rule with at most CONSOLE_MAX_KILLERS moves.
void console_remember_killer(const MoveNode& move, KillerList& killers);

// Brings the killers of the board's side to move to the front; the list must hold a move.
void killers_to_front(const Board& board, MoveList* list);

// Killers first, then the captures and promotions by gain before them.
void order_moves(const Board& board, MoveList* list);
