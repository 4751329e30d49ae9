#pragma once
// Move ordering by material gain, killer moves and principal-variation moves.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/search_types.h"

// Gain of a move: 20000 for a king capture, else captured value plus promotion gain.
std::int32_t move_gain(const MoveNode& move);

void order_moves_by_gain(MoveList* list);
// Keeps the move at the head of the side's killers, holding at most `capacity` of them.
void remember_killer(const MoveNode& move, KillerList& killers, std::uint16_t capacity = MAX_KILLERS);
void killers_to_front(MoveList* list, const KillerList& killers);
// The same for a list generated from `board` whose destinations are `targets` (bit
// file * 8 + rank): a killer that no move of such a list can equal needs no walk.
void killers_to_front(MoveList* list, const KillerList& killers, const Board& board, std::uint64_t targets);

// True when the move whose first four characters are those of `text` is now first in the
// list; false (list unchanged) when no move matches. The list must hold a move.
bool pv_text_to_front(MoveList* list, const char* text);

// True when the move named by entry `index` of `line` is now first in the list.
template <std::uint32_t Room>
bool pv_move_to_front(MoveList* list, const PvLineOf<Room>& line, std::uint32_t index)
{
    return pv_text_to_front(list, line.moves[index]);
}

// Frees every killer copy (used at program end so the heap is left clean).
void free_killer_list(KillerList& killers);
