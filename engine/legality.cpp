// PLACEHOLDER: to be replaced by its implementation.
#include "engine/legality.h"
std::int32_t side_to_move_in_check(const Board&) { return 0; }
void remove_illegal_moves(const Board&, MoveList*) {}
std::int32_t is_legal_input_move(const Board&, const MoveNode&) { return 0; }
