#pragma once
// The per-move thinking driver: phase, depth from the clock, pre-search, deepening, post lines.

#include <cstdint>
#include <ctime>
#include <type_traits>

#include "engine/board.h"
#include "engine/search_types.h"

// Thinks on the game board (the engine to move): fills best_move (its piece stays EMPTY when
// the root chose no move), current_pv, last_root_score and the killers; returns the score.
std::int32_t think(Board& board);

// Phase of `board`; the evaluation state must have been prepared for the same position.
GamePhase classify_game_phase(const Board& board);

// Depth of the main search, 1 to MAX_SEARCH_DEPTH, from fixed_depth, the time brackets, the
// increment, game_phase and the moves on `board` (whose side to move it switches and
// restores). Caps fixed_depth at MAX_SEARCH_DEPTH.
std::int32_t choose_search_depth(Board& board);

// True when another ply fits: the time of the last post line, weighted by 8 - phase, stays
// below the share time_budget / (29 - 2 * phase), the division truncated.
bool deepening_allowed(GamePhase phase, std::int32_t last_post_time, std::int32_t time_budget);

// Sets exactly one time bracket from time_budget.
void classify_time_left();

// Prints "depth score centiseconds nodes pv... \n" for the running search and stores the
// time in last_post_time.
void print_post_line(std::int32_t score);

// Whole centiseconds between two readings of a processor clock of type Ticks. The
// difference is taken modulo the clock's width, so a clock that wrapped between the readings
// still gives the time that passed.
template <typename Ticks>
std::int64_t elapsed_centiseconds(Ticks start, Ticks now)
{
    using Unsigned = std::make_unsigned_t<Ticks>;
    const Unsigned ticks = static_cast<Unsigned>(static_cast<Unsigned>(now) - static_cast<Unsigned>(start));
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) / (CLOCKS_PER_SEC / 100));
}
