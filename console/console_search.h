#pragma once
// The console edition's thinking: fixed depths 2 and 3, its own aspiration windows and a
// fail-soft alpha-beta that keeps no principal variation, counts no nodes and prints nothing.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/search_types.h"

constexpr std::uint16_t CONSOLE_MAX_KILLERS = 3;
constexpr std::int32_t ASPIRATION_REACH = 200;

// What a node knows about its legal moves; settled at its first illegal move.
enum class NodeStatus { unsettled, has_legal_moves, stalemate, mated };

// Thinks on the game board (the engine to move, with a legal move): a depth-2 search centres
// the window of the depth-3 search, whose root leaves the chosen move in best_move.
void console_think(Board& board);

// Half-width of the first window at `depth`: 100 - 10 * depth.
constexpr std::int32_t console_window_half_width(std::uint16_t depth) { return 100 - 10 * depth; }

// The console's window sequence around `guess`: `search(low, high)` runs one root search.
// A result at or beyond a bound of the first window is searched again in the 200 wide window
// beyond it, and a result beyond that window once more with the window open on that side.
template <typename Search>
std::int32_t console_aspiration_windows(std::int32_t guess, std::uint16_t depth, Search&& search)
{
    const std::int32_t w = console_window_half_width(depth);
    const std::int32_t low = guess - w;
    const std::int32_t high = guess + w;
    std::int32_t v = search(low, high);
    if (v <= low) {
        v = search(low - ASPIRATION_REACH, low);
        if (v < low - ASPIRATION_REACH) {
            v = search(-INFINITE_SCORE, low - ASPIRATION_REACH);
        }
    } else if (v >= high) {
        v = search(high, high + ASPIRATION_REACH);
        if (v > high + ASPIRATION_REACH) {
            v = search(high + ASPIRATION_REACH, INFINITE_SCORE);
        }
    }
    return v;
}

// Root search of `board` to `depth` (2 or 3) in windows around `guess`; sets root_depth and
// returns the score from the side to move's view.
std::int32_t console_aspiration_search(Board& board, std::int32_t guess, std::uint16_t depth);

// Fail-soft negamax of `board` to `depth` in (alpha, beta): the result may lie outside the
// window. KING_CAPTURE when the side to move can take the enemy king.
std::int32_t console_alpha_beta(Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth);

// The four steps of a node.

// Depth 0: the capture search's value plus the positional evaluation, or KING_CAPTURE.
std::int32_t evaluate_leaf(Board& board);

// Generates, maps and orders the node's moves into `list`. False when the node ends without
// searching them: no pseudo-legal move (list null) or a first move that takes a king.
bool prepare_node_moves(const Board& board, MoveList* list);

// Searches `move` on a copy in (alpha, beta) and returns its score from the mover's view;
// settles `status` at the node's first illegal move.
std::int32_t search_child(const Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth,
                          const MoveNode& move, NodeStatus& status);

// Records `move` as best_move at the root and as a killer near it, frees the list and
// returns `score`.
std::int32_t finish_node(const Board& board, std::uint16_t depth, std::int32_t score, MoveList* list,
                         const MoveNode& move);
