// PLACEHOLDER: to be replaced by its implementation.
#include "engine/tracking.h"
void tracking_do_move(const MoveNode&) {}
void tracking_undo_move(const MoveNode&) {}
