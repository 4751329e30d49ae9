#pragma once
// The evaluation state: material, piece lists, home and castled flags and destination maps
// of the position under search, with its list operations.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "engine/square_node.h"

using SquareList = SquareNode*;

struct EvalState {
    std::int32_t root_material_diff;
    std::int32_t root_material_total;
    std::int32_t material_diff_change;
    std::int32_t material_total_change;
    std::int32_t white_pawns;
    std::int32_t black_pawns;
    SquareNode white_king;
    SquareNode black_king;
    SquareList white_queen_list;
    SquareList black_queen_list;
    SquareList white_rook_list;
    SquareList black_rook_list;
    SquareList white_bishop_list;
    SquareList black_bishop_list;
    SquareList white_knight_list;
    SquareList black_knight_list;
    SquareList white_pawn_list;
    SquareList black_pawn_list;
    std::int32_t white_promotions;
    std::int32_t black_promotions;
    std::uint16_t white_move_count;
    std::uint16_t black_move_count;
    std::uint32_t white_targets[8][8];  // [file][rank]
    std::uint32_t black_targets[8][8];
    std::uint16_t white_target_count;
    std::uint16_t black_target_count;
    std::uint32_t white_home[8];  // by file, rank 1
    std::uint32_t black_home[8];  // by file, rank 8
    std::uint32_t white_castled;
    std::uint32_t black_castled;
    std::uint16_t white_pawns_per_file[8];
    std::uint16_t black_pawns_per_file[8];
    std::int32_t eval_accumulator;
};

// Pushes a new node with the square at the front of the list.
void square_list_push(SquareList* list, std::uint32_t file, std::uint32_t rank);
// Unlinks and frees the first node holding the square; a missing square changes nothing.
void square_list_remove(SquareList* list, const SquareNode& square);
// The same for a square given as file and rank.
void square_list_remove_if_present(SquareList* list, std::uint32_t file, std::uint32_t rank);
// The first node holding the old square takes the new one and keeps its place.
void square_list_relocate(SquareList* list, const SquareNode& old_square, const SquareNode& new_square);
// Frees every node and leaves the head null.
void free_square_list(SquareList* list);

// The list of `eval_state` that holds pieces of this code; null for kings and anything else.
SquareList* piece_list(PieceCode code);

// Zeroes every field but the king squares, the list heads and the accumulator.
void clear_eval_counters();

// Empties the state at start-up and before a new position; the lists are empty then.
void reset_eval_state();

// Builds the state for the root position; the board is the same at return.
void prepare_eval_state(Board& board);

// Frees the piece lists and zeroes the counters.
void release_eval_state();

// Maps the destinations of `list` (moves of the board's side to move) for that side.
void map_move_targets(const Board& board, const MoveNode* list);

// The same for a list whose destinations and number of moves are `targets`.
void map_target_set(std::uint32_t side_to_move, const MoveTargets& targets);

// The side's move and destination counts alone, as map_target_set sets them; its map is left
// as it was. For the search, whose evaluation reads the counts and never the map.
void count_target_set(std::uint32_t side_to_move, const MoveTargets& targets);
