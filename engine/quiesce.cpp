// PLACEHOLDER: to be replaced by its implementation.
#include "engine/quiesce.h"
std::int32_t quiesce_leaf(Board&) { return 0; }
std::int32_t quiesce_captures(const Board&, std::int32_t, std::int32_t, std::uint16_t) { return 0; }
std::int32_t material_score(const Board&) { return 0; }
void material_do_move(const MoveNode&) {}
void material_undo_move(const MoveNode&) {}
bool opponent_threatens_capture(Board&) { return false; }
void keep_leading_captures(MoveList*) {}
