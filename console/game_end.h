#pragma once
// The end of the game: mate, stalemate, the fifty-move rule and repetition.

#include "engine/board.h"

// The side to move is in check and has no legal move.
bool is_checkmate(const Board& board);

// The side to move is not in check and has no legal move.
bool is_stalemate(const Board& board);

// Prints the end text on line 18 and answers true when the game on the game board is over.
bool console_check_game_end();
