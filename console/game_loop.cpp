/*
 * Runs one game by alternating engine and person until console_check_game_end reports an end.
 * Whose turn it is comes from the board's side to move, which each committed move flips, so a
 * set-up position may start with either player.
 */
#include "console/game_loop.h"

#include "console/answers.h"
#include "console/console_search.h"
#include "console/console_state.h"
#include "console/dialogue.h"
#include "console/game_end.h"
#include "console/game_record.h"
#include "console/screen.h"

namespace {

bool engine_to_move()
{
    const bool white_to_move = console_state.game_board.side_to_move == SIDE_WHITE;
    // True when both sides of the comparison agree: White to move and engine White, or Black to
    // move and engine Black.
    return white_to_move == (console_state.engine_plays_white == 1);
}

}  // namespace

void game_loop()
{
    ask_game_start();
    draw_board();
    // A position set up by hand may be over already; the engine must not think without a move.
    if (console_check_game_end()) {
        return;
    }
    std::uint32_t engine_moves = 0;
    for (;;) {
        if (engine_to_move()) {
            play_engine_move();
            draw_board();
            // Must follow draw_board, which clears every line.
            show_engine_move();
            ++engine_moves;
            if (time_question_due(console_state.remaining_seconds, engine_moves)) {
                ask_elapsed_time();
                // Counts engine moves since the last time question, not since the start.
                engine_moves = 0;
            }
        } else {
            ask_human_move();
            draw_board();
        }
        if (console_check_game_end()) {
            return;
        }
    }
}

void play_engine_move()
{
    console_think(console_state.game_board);
    console_commit_move_to_game(console_state.best_move);
}
