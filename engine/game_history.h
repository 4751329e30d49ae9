#pragma once
// The record of a game's moves, as both engine programs keep it: heap copies of the moves
// played, oldest first, with the last irreversible one, and the replay that counts how often
// the game board has stood since the snapshot.

#include "engine/board.h"
#include "engine/move.h"

struct GameHistory {
    MoveNode* history_head;
    MoveNode* history_tail;
    MoveNode* last_irreversible;  // last capture or pawn move; null when none
};

// Appends a copy of `move` at the tail (an exhausted heap ends the program) and returns it.
MoveNode* append_to_history(GameHistory& history, const MoveNode& move);

// Releases every node and leaves the record empty.
void release_history(GameHistory& history);

// How a program replays one recorded move on the working board of its repetition test.
using ReplayMove = void (*)(Board& working, const MoveNode& move);

// True when `board` equals, in all 71 words, three of the positions that `replay` gives from
// `snapshot` along the moves after the last irreversible one (the snapshot itself counts).
// A record of fewer than two moves never repeats.
bool stood_three_times(const GameHistory& history, const Board& snapshot, const Board& board, ReplayMove replay);
