#pragma once
// The engine core's global state, shared by both engine programs. Nothing else declares
// engine globals.

#include <cstdint>
#include <ctime>

#include "engine/eval_state.h"
#include "engine/leaf_cache.h"
#include "engine/node_cache.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "engine/quiesce.h"
#include "engine/record_pool.h"
#include "engine/search_types.h"

struct SearchState {
    PvLine current_pv;
    PvLine predicted_pv;
    PreviousPvLine previous_pv;
    std::uint64_t node_count;
    MoveNode best_move;
    KillerList black_killers;
    KillerList white_killers;
    std::uint32_t prediction_hit;
    std::int32_t time_budget;      // centiseconds, or a scaled level / st / sd value
    std::int32_t search_depth;
    std::int32_t level_increment;
    std::int32_t fixed_depth;
    GamePhase game_phase;
    TimeBracket time_brackets;
    std::clock_t think_start_time;
    std::int32_t last_post_time;  // centiseconds
    std::uint32_t root_depth;
    std::uint32_t follow_previous_pv;
    std::uint32_t follow_predicted_pv;
    std::int32_t last_root_score;
};

extern MoveGenContext move_gen_context;
extern EvalState eval_state;
extern SearchState search_state;
extern RecordPool board_pool;
extern RecordPool move_node_pool;
extern LeafCache leaf_cache;
extern NodeCache node_cache;
extern QuietHint quiet_hint;

// The killer list of the given side to move.
inline KillerList& killers_for(std::uint32_t side_to_move)
{
    return side_to_move == SIDE_WHITE ? search_state.white_killers : search_state.black_killers;
}
