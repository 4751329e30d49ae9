// PLACEHOLDER: to be replaced by its implementation.
#include "engine/think.h"
std::int32_t think(Board&) { return 0; }
GamePhase classify_game_phase(const Board&) { return PHASE_OPENING; }
std::int32_t choose_search_depth(Board&) { return 1; }
void classify_time_left() {}
void print_post_line(std::int32_t) {}
