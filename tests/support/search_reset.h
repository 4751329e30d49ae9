#pragma once
// A search state as at program start, with any killer copies of an earlier test freed.

#include <ctime>

#include "engine/engine_state.h"
#include "engine/ordering.h"

inline void reset_search_state()
{
    free_killer_list(search_state.white_killers);
    free_killer_list(search_state.black_killers);
    search_state = SearchState{};
    search_state.think_start_time = std::clock();
}
