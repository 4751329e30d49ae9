#pragma once
// Keeps the evaluation state in step with the moves the full-width search makes and takes back.

#include "engine/move.h"

void tracking_do_move(const MoveNode& move);
void tracking_undo_move(const MoveNode& move);
