#pragma once
// The positional evaluation: placement, structure, development and mobility terms summed in
// the accumulator from White's view, returned from the side to move's view.

#include <cstdint>

#include "engine/board.h"
#include "engine/pawn_table.h"
#include "engine/piece_maps.h"
#include "engine/square_node.h"

std::int32_t evaluate_position(const Board& board);
// The same, from the square sets `maps` of `board`.
std::int32_t evaluate_position(const Board& board, const PieceMaps& maps);

// The terms of the evaluation that the mobility and target counts play no part in, from
// White's view: they depend on the position, the phase and the state's king squares, home
// flags, castled flags, promotions and material alone.
std::int32_t position_terms(const Board& board, const PieceMaps& maps);

// The whole evaluation from the side to move's view, from the `position` terms and the
// counts the search last mapped.
std::int32_t evaluation_with_counts(std::int32_t position, std::uint32_t side_to_move);

// Recounts both sides' pawns per file from the pawn sets of `maps`.
void count_pawns_per_file(const PieceMaps& maps);

// Pawn, development and mobility terms; `maps` are the square sets of the evaluated board and
// `pawns` the pawn terms of its pawns.
void eval_pawn_centralisation(const PawnTerms& pawns);
void eval_pawn_structure(const PawnTerms& pawns);
void eval_pawn_advancement(const PawnTerms& pawns, std::int32_t k);
void eval_development(const Board& board, const PieceMaps& maps, std::int32_t w);
void eval_mobility(std::int32_t w);
void eval_targets();

// Piece terms.
void eval_knight_centralisation(const PieceMaps& maps);
void eval_bishop_diagonals(const Board& board, const PieceMaps& maps, std::int32_t w);
void eval_rooks(const PieceMaps& maps);
void eval_rook_files(const PieceMaps& maps, const PawnTerms& pawns);
void eval_rook_tropism(const PieceMaps& maps);
void eval_queen_centralisation(const PieceMaps& maps, std::int32_t k);
void eval_queen_tropism(const PieceMaps& maps);
void eval_king_safety(const PieceMaps& maps);
void eval_king_centralisation(std::int32_t k);
void eval_mop_up(const PieceMaps& maps);

// 0 on d4, d5, e4, e5; 6 in the corners.
std::uint32_t centre_distance(const SquareNode& square);
// Sum of file and rank distances, 0 to 14.
std::uint32_t square_distance(const SquareNode& a, const SquareNode& b);
// What the piece on `square` is worth to a bishop of the given colour.
std::int32_t diagonal_square_value(bool white_bishop, const Board& board, const SquareNode& square);
