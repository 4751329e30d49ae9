#pragma once
// Deciding whether the game on the game board is over: mate, stalemate, the fifty-move rule
// and threefold repetition.

#include <cstdint>

constexpr std::uint32_t FIFTY_MOVE_PLIES = 100;
constexpr std::uint32_t REPETITION_MIN_PLIES = 8;  // fewer reversible plies cannot repeat thrice

// When the game is over, prints its result line and puts the engine in force mode; otherwise
// changes nothing. The mate text names the engine's part, so none is printed in force mode.
void check_game_end();

// True when the game board's position has occurred three times since the last capture or
// pawn move (or the start of the record), replaying the record from the snapshot.
bool is_threefold_repetition();
