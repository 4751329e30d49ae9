/*
 * Orders moves for the console search with the core's killer and gain routines. The gain pass runs
 * last, so its moves end up ahead of the killers.
 */
#include "console/console_ordering.h"

#include "console/console_search.h"
#include "engine/engine_state.h"
#include "engine/ordering.h"

void console_remember_killer(const MoveNode& move, KillerList& killers)
{
    remember_killer(move, killers, CONSOLE_MAX_KILLERS);
}

void killers_to_front(const Board& board, MoveList* list) { killers_to_front(list, killers_for(board.side_to_move)); }

void order_moves(const Board& board, MoveList* list)
{
    killers_to_front(board, list);
    order_moves_by_gain(list);
}
