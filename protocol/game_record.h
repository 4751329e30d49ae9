#pragma once
// The record of the game: moves played on the game board, the fifty-move counter and the
// snapshot from which repetitions are replayed.

#include "engine/move.h"

// Plays `move` on the game board and appends a copy of it to the record. A capture or pawn
// move resets the fifty-move counter, becomes the last irreversible move and takes a new
// snapshot; any other move counts one ply. An exhausted heap ends the program.
void commit_move_to_game(const MoveNode& move);

// Releases every move of the record and leaves it empty, with the fifty-move counter at 0.
void free_game_lists();
