// PLACEHOLDER: to be replaced by its implementation.
#include "engine/eval_state.h"
void square_list_push(SquareList*, std::uint32_t, std::uint32_t) {}
void square_list_remove(SquareList*, const SquareNode&) {}
void square_list_remove_if_present(SquareList*, std::uint32_t, std::uint32_t) {}
void square_list_relocate(SquareList*, const SquareNode&, const SquareNode&) {}
void free_square_list(SquareList*) {}
void clear_eval_counters() {}
void reset_eval_state() {}
void prepare_eval_state(Board&) {}
void release_eval_state() {}
void map_move_targets(const Board&, const MoveNode*) {}
