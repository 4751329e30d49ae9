// PLACEHOLDER: to be replaced by its implementation.
#include "engine/evaluate.h"
void eval_knight_centralisation() {}
void eval_bishop_diagonals(const Board&, std::int32_t) {}
void eval_rooks(const Board&) {}
void eval_rook_files() {}
void eval_rook_tropism() {}
void eval_queen_centralisation(std::int32_t) {}
void eval_queen_tropism() {}
void eval_king_safety(const Board&) {}
void eval_king_centralisation(std::int32_t) {}
void eval_mop_up() {}
std::uint32_t centre_distance(const SquareNode&) { return 0; }
std::uint32_t square_distance(const SquareNode&, const SquareNode&) { return 0; }
std::int32_t diagonal_square_value(bool, const Board&, const SquareNode&) { return 0; }
