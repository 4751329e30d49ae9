#pragma once
// The console edition's own forms of move generation, copy-make and evaluation; the core
// reaches them through engine/edition.h.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"

// The file-major board scan (a1, a2, ..., a8, b1, ..., h8) with `captures_only` already set.
MoveList scan_board_moves(const Board& board);

// All pseudo-legal moves of the side to move: the core's move set in file-major order.
MoveList console_generate_moves(const Board& board);

// Captures and last-rank pawn moves of the side to move, in file-major order. (The core's
// rank-major entry owns the name generate_captures.)
MoveList console_generate_captures(const Board& board);

// The legal moves of the side to move.
MoveList generate_legal_moves(const Board& board);

// Copy-make whose en-passant words differ from the core's: every double step opens en
// passant on its file, any other move closes it and leaves ep_file as it was. The caller
// owns the copy and releases it with release_board.
Board* console_make_move_copy(const Board& board, const MoveNode& move);

// True for a pawn's double step from its home rank.
bool is_double_step(const MoveNode& move);

// The positional evaluation with the console edition's values.
std::int32_t console_evaluate_position(const Board& board);
