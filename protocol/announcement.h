#pragma once
// Announcing the engine's move, or its resignation after three hopeless thinks in a row.

#include <cstdint>

constexpr std::int32_t RESIGN_SCORE = -1200;   // a think scoring this or less counts as bad
constexpr std::int32_t WINNING_SCORE = 1000;   // above it the engine remarks on winning
constexpr std::int32_t RESIGN_THINKS = 3;      // bad thinks in a row that resign

// Prints "move %s" for search_state.best_move (already played), with the remarks the last
// root score calls for; on the third bad think in a row prints the resignation instead of
// the move and puts the engine in force mode.
void announce_engine_move();
