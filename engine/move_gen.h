#pragma once
// Pseudo-legal move generation through the global generator context.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"

struct MoveGenContext {
    std::uint32_t captures_only;  // 1: only captures and pawn moves to the last rank
    MoveNode* list_head;          // the list being built
    PieceCode own_king;
    PieceCode own_queen;
    PieceCode own_rook;
    PieceCode own_bishop;
    PieceCode own_knight;
    PieceCode own_pawn;
    ColourTest is_own_piece;
    PieceCode slider_code;  // piece code written by the sliding generators
    ColourTest is_enemy_piece;
};

// All pseudo-legal moves of the side to move, in reverse generation order (rank-major scan).
MoveList generate_moves(const Board& board);

// Where the moves of a list end.
struct MoveTargets {
    std::uint64_t squares;  // bit file * 8 + rank of every destination
    std::uint32_t count;    // number of moves
    bool gains;             // some move captures or promotes
};

// The bit of a board square in the generation's scan order (a1, b1, ..., h1, a2, ...).
constexpr std::uint64_t scan_bit(std::uint32_t square)
{
    return std::uint64_t{1} << ((square % 8) * 8 + square / 8);
}

// A set of board squares (bit file * 8 + rank) with each square on its scan bit instead.
std::uint64_t in_scan_order(std::uint64_t squares);

// The same list as generate_moves, from `own`, the squares of the side to move's pieces by scan
// bit, with the destinations of its moves in `targets`. The generator context is not set.
MoveList generate_mapped_moves(const Board& board, std::uint64_t own, MoveTargets& targets);

// Frees a list that generate_mapped_moves gave with `targets`, every node of it still in it in
// any order, without visiting the nodes.
void free_generated_list(MoveList* list, const MoveTargets& targets);

// The same scan with `captures_only` set: captures and pawn moves to the last rank.
MoveList generate_captures(const Board& board);

// Sets the side fields of the context for the board's side to move.
void set_move_gen_side(const Board& board);

// Pushes the moves of the own piece on (file, rank), if any.
void gen_square_moves(const Board& board, std::uint32_t file, std::uint32_t rank);

// Pushes one move at the head of the list being built; false when `captures_only` refused it.
bool add_move(const Board& board, PieceCode piece, std::uint32_t from_file, std::uint32_t from_rank,
              std::uint32_t to_file, std::uint32_t to_rank);

void gen_knight_moves(const Board& board, std::uint32_t file, std::uint32_t rank);
void gen_king_moves(const Board& board, std::uint32_t file, std::uint32_t rank);
void gen_white_pawn_moves(const Board& board, std::uint32_t file, std::uint32_t rank);
void gen_black_pawn_moves(const Board& board, std::uint32_t file, std::uint32_t rank);
void gen_white_pawn_steps(const Board& board, std::uint32_t file, std::uint32_t rank);
void gen_black_pawn_steps(const Board& board, std::uint32_t file, std::uint32_t rank);

// Rays N, E, S, W (rook and queen) and NE, SE, SW, NW (bishop and queen), nearest square
// first; every move carries `slider_code`.
void gen_orthogonal_slides(const Board& board, std::uint32_t file, std::uint32_t rank);
void gen_diagonal_slides(const Board& board, std::uint32_t file, std::uint32_t rank);
