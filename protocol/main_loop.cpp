/*
 * Alternates between engine turns and reading commands until input ends. Each pass decides afresh
 * from game_state, so commands and adjudication steer the loop through the board, the engine's
 * side and the refusal flag.
 */
#include "protocol/main_loop.h"

#include "engine/engine_state.h"
#include "engine/think.h"
#include "protocol/adjudication.h"
#include "protocol/announcement.h"
#include "protocol/command_reader.h"
#include "protocol/game_record.h"
#include "protocol/game_state.h"

bool engine_to_move()
{
    if (game_state.position_refused) {
        return false;
    }
    std::uint32_t side = game_state.game_board.side_to_move;
    return (side == SIDE_WHITE && game_state.engine_side == ENGINE_SIDE_WHITE) ||
           (side == SIDE_BLACK && game_state.engine_side == ENGINE_SIDE_BLACK);
}

void play_engine_turn()
{
    // The opponent's move may have ended the game, which shows as a cleared engine side.
    check_game_end();
    if (game_state.engine_side == ENGINE_SIDE_NONE) {
        return;
    }
    // A stale move from an earlier think must never be played in this position.
    search_state.best_move = MoveNode{};
    think(game_state.game_board);
    // Force mode keeps the loop from thinking about the same position again and again.
    if (search_state.best_move.piece == EMPTY) {
        game_state.engine_side = ENGINE_SIDE_NONE;
        return;
    }
    commit_move_to_game(search_state.best_move);
    announce_engine_move();
    check_game_end();
}

void main_loop()
{
    for (;;) {
        if (engine_to_move()) {
            play_engine_turn();
        } else if (!read_commands()) {
            return;
        }
    }
}
