#pragma once
// The full-width fail-hard alpha-beta search and its aspiration windows.

#include <cstdint>

#include "engine/board.h"
#include "engine/search_types.h"

// Searches the root position `board` to `depth` in a window around `guess`, widening it when
// the score falls outside; sets root_depth, leaves best_move and current_pv, returns the score.
std::int32_t aspiration_search(Board& board, std::int32_t guess, std::uint32_t depth);

// Fail-hard negamax of `board` to `depth` in (alpha, beta); fills `line` with the node's
// principal variation. The board is the same at return.
std::int32_t alpha_beta(Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth, PvLine& line);

// Half-width of the first window at a depth: 990 up to depth 4, then 80 growing by 8 per
// ply beyond 6, at most 150.
std::int32_t aspiration_half_width(std::uint32_t depth);

// The window sequence around `guess` with half-width `w`: `search(low, high)` runs one
// fail-hard root search. A result outside the first window is searched again in a window
// ten half-widths beyond it, and a result at that window's far bound once more with the
// window open on that side. At most three searches; the last result is returned.
template <typename Search>
std::int32_t run_aspiration_windows(std::int32_t guess, std::int32_t w, Search&& search)
{
    const std::int32_t low = guess - w;
    const std::int32_t high = guess + w;
    const std::int32_t v = search(low, high);
    if (v > low && v < high) {
        return v;
    }
    const std::int32_t reach = 10 * w;
    if (v >= high) {
        const std::int32_t r = search(high - 1, v + reach);
        if (r < v + reach) {
            return r;
        }
        return search(v + reach - 1, INFINITE_SCORE);
    }
    const std::int32_t r = search(v - reach, low + 1);
    if (r > v - reach) {
        return r;
    }
    return search(-INFINITE_SCORE, v - reach + 1);
}
