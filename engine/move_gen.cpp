// PLACEHOLDER: to be replaced by its implementation.
#include "engine/move_gen.h"
MoveList generate_moves(const Board&) { return nullptr; }
MoveList generate_captures(const Board&) { return nullptr; }
void set_move_gen_side(const Board&) {}
void gen_square_moves(const Board&, std::uint32_t, std::uint32_t) {}
bool add_move(const Board&, PieceCode, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return false; }
void gen_knight_moves(const Board&, std::uint32_t, std::uint32_t) {}
void gen_king_moves(const Board&, std::uint32_t, std::uint32_t) {}
void gen_white_pawn_moves(const Board&, std::uint32_t, std::uint32_t) {}
void gen_black_pawn_moves(const Board&, std::uint32_t, std::uint32_t) {}
void gen_white_pawn_steps(const Board&, std::uint32_t, std::uint32_t) {}
void gen_black_pawn_steps(const Board&, std::uint32_t, std::uint32_t) {}
void gen_orthogonal_slides(const Board&, std::uint32_t, std::uint32_t) {}
void gen_diagonal_slides(const Board&, std::uint32_t, std::uint32_t) {}
