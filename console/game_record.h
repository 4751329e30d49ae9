#pragma once
// The game board and the record of the moves played: half-move clock, snapshot board and the
// console's repetition test.

#include "engine/move.h"

// The standard start position with all castling rights, its snapshot and an empty record.
void console_set_initial_position();

// Plays `move` on the game board in place and appends a copy of it to the record. A capture
// or pawn move resets the half-move clock, becomes the last irreversible move and takes a new
// snapshot; any other move counts one ply. An exhausted heap ends the program.
void console_commit_move_to_game(const MoveNode& move);

// True when the game board has stood three times since the snapshot. The moves after the last
// irreversible one are replayed by their piece alone on a copy of the snapshot, whose side to
// move changes with each; castling rights and en-passant words stay the snapshot's.
bool console_is_threefold_repetition();

// Releases every node of the record and leaves it empty.
void console_free_game_lists();
