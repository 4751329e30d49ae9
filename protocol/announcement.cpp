/*
 * Reports the engine's move or its resignation, judged by the score of the last root search. The
 * run of bad scores is kept in game_state, so it spans calls, and one score above RESIGN_SCORE
 * ends it.
 */
#include "protocol/announcement.h"

#include <cstdio>

#include "engine/engine_state.h"
#include "protocol/game_state.h"

namespace {

void resign()
{
    std::printf("kestrova resigns\n\n");
    std::printf("oh well, I knew I should've\n");
    std::printf("taken up checkers instead!!!\n\n");
    if (game_state.engine_side == ENGINE_SIDE_BLACK) {
        std::printf("1-0 ");
    } else if (game_state.engine_side == ENGINE_SIDE_WHITE) {
        std::printf("0-1 ");
    }
    std::printf("{Kestrova resigns}\n");
    game_state.engine_side = ENGINE_SIDE_NONE;
}

}  // namespace

void announce_engine_move()
{
    std::int32_t score = search_state.last_root_score;
    if (score <= RESIGN_SCORE) {
        // Tested before the increment: with 2 bad thinks behind it, the third prints this remark,
        // raises the counter to 3 and resigns.
        if (game_state.resign_counter > 1) {
            std::printf(" thinking about resigning ..\n");
        }
        game_state.resign_counter += 1;
        if (game_state.resign_counter == RESIGN_THINKS) {
            resign();
            return;
        }
    } else {
        game_state.resign_counter = 0;
        if (score > WINNING_SCORE) {
            std::printf(" thinking about winning!! ..\n");
        }
    }
    char text[PV_MOVE_TEXT];
    move_text(search_state.best_move, text);
    std::printf("move %s\n", text);
}
