#pragma once
// Keeps the evaluation state in step with the moves the full-width search makes and takes back.

#include <cstdint>

#include "engine/move.h"

// Brings `eval_state` from the position before `move` to the position after it: material
// changes, pawn and promotion counts, piece lists, king squares, home and castled flags.
void tracking_do_move(const MoveNode& move);

// Takes the same move back; runs after every deeper do has been taken back.
void tracking_undo_move(const MoveNode& move);

// What a do changed among the counts and flags; its undo takes back exactly that, so a move
// that changed nothing there costs its undo one test.
using CountChanges = std::uint32_t;

// The same two steps for everything but the piece lists, which stay as they are: for a search
// in which nothing reads the lists between a do and its undo (the evaluation reads square sets).
// The undo takes the changes its do returned.
CountChanges tracking_do_counts(const MoveNode& move);
void tracking_undo_counts(const MoveNode& move, CountChanges changes);
