#pragma once
// The per-move thinking driver: phase, depth from the clock, pre-search, deepening, post lines.

#include <cstdint>

#include "engine/board.h"
#include "engine/search_types.h"

std::int32_t think(Board& board);
GamePhase classify_game_phase(const Board& board);
std::int32_t choose_search_depth(Board& board);
void classify_time_left();
void print_post_line(std::int32_t score);
