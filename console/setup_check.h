#pragma once
// Whether a position set up by hand can be played without the engine losing track of it.

#include "engine/board.h"

// False when a colour has two kings or more, or when the side to move could take the other
// side's king. A position without a king of either colour is allowed.
bool setup_position_playable(const Board& board);
