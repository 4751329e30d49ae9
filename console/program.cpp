/*
 * Opens the console, prepares the state, plays the game and releases everything, whether the game
 * finishes or the input ends early.
 */
#include "console/program.h"

#include <cstdlib>

#include "console/game_loop.h"
#include "console/game_record.h"
#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/ordering.h"
#include "platform/console_io.h"

namespace {

void release_game()
{
    console_free_game_lists();
    free_killer_list(search_state.white_killers);
    free_killer_list(search_state.black_killers);
    console_close();
}

}  // namespace

int console_main()
{
    console_open();
    reset_eval_state();
    console_set_initial_position();
    game_loop();
    release_game();
    return EXIT_SUCCESS;
}

void end_console_program()
{
    // std::exit does not unwind the callers, so console_main's own release would not be reached.
    release_game();
    std::exit(EXIT_SUCCESS);
}
