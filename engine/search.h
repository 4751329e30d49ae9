#pragma once
// The full-width fail-hard alpha-beta search and its aspiration windows.

#include <cstdint>

#include "engine/board.h"
#include "engine/search_types.h"

std::int32_t aspiration_search(Board& board, std::int32_t guess, std::uint32_t depth);
std::int32_t alpha_beta(Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth, PvLine& line);
