// PLACEHOLDER: to be replaced by its implementation.
#include "engine/ordering.h"
std::int32_t move_gain(const MoveNode&) { return 0; }
void order_moves_by_gain(MoveList*) {}
void remember_killer(const MoveNode&, KillerList&) {}
void killers_to_front(MoveList*, const KillerList&) {}
bool pv_text_to_front(MoveList*, const char*) { return false; }
void free_killer_list(KillerList&) {}
