// PLACEHOLDER: to be replaced by its implementation.
#include "engine/evaluate.h"
std::int32_t evaluate_position(const Board&) { return 0; }
void count_pawns_per_file() {}
void eval_pawn_centralisation() {}
void eval_pawn_structure() {}
void eval_pawn_advancement(std::int32_t) {}
void eval_development(const Board&, std::int32_t) {}
void eval_mobility(std::int32_t) {}
void eval_targets() {}
