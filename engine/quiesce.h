#pragma once
// The capture search below the leaves of the full-width search: material only.

#include <cstdint>

#include "engine/board.h"
#include "engine/leaf_cache.h"
#include "engine/move.h"
#include "engine/piece_maps.h"
#include "engine/search_types.h"

constexpr std::uint16_t QUIESCE_DEPTH = 6;
constexpr std::int32_t QSEARCH_KING_CAPTURE = 20000;

// The quiet move (from and to squares) that last held a threatened leaf at its own material:
// it is tried first at the next such leaf that has it. Only how soon a leaf finds its value
// depends on it.
struct QuietHint {
    std::uint32_t from;
    std::uint32_t to;
};

// The values of a leaf that matter to its caller: those strictly between `low` and `high`.
// A value the search gives at or below `low` bounds the leaf's from above, one at or above
// `high` from below; between them it is the leaf's.
struct LeafWindow {
    std::int32_t low;
    std::int32_t high;
};

constexpr LeafWindow FULL_WINDOW = {-INFINITE_SCORE, INFINITE_SCORE};

std::int32_t quiesce_leaf(Board& board);
// The same, from the square sets `maps` of `board`.
std::int32_t quiesce_leaf(Board& board, const PieceMaps& maps);
// The value quiesce_leaf gives, worked out afresh: no value kept is read or stored.
std::int32_t search_leaf(Board& board, const PieceMaps& maps);
// The same within `window`: only a value strictly inside it is exact. A king capture is always
// KING_CAPTURE.
std::int32_t search_leaf_within(Board& board, const PieceMaps& maps, const LeafWindow& window);
// The leaf table's slot holding the value quiesce_leaf gives, searched and stored there when
// the slot does not hold it yet; null for a leaf the table does not keep.
LeafSlot* kept_leaf(Board& board, const PieceMaps& maps);
std::int32_t quiesce_captures(const Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth);
std::int32_t material_score(const Board& board);
void material_do_move(const MoveNode& move);
void material_undo_move(const MoveNode& move);
bool opponent_threatens_capture(const Board& board);
// The same, from the square sets `maps` of `board`.
bool opponent_threatens_capture(const Board& board, const PieceMaps& maps);
void keep_leading_captures(MoveList* list);
