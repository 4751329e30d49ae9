// kestrova: a chess engine speaking the xboard protocol on standard input and output.

#include <csignal>

#include "engine/allocation.h"
#include "engine/eval_state.h"
#include "protocol/game_state.h"
#include "protocol/main_loop.h"
#include "protocol/position_setup.h"
#include "protocol/start_up.h"

int main()
{
    install_out_of_memory_handler();
    make_streams_unbuffered();
    std::signal(SIGINT, ignore_sigint);
    game_state.engine_side = ENGINE_SIDE_BLACK;
    print_greeting();
    reset_eval_state();
    set_initial_position();
    main_loop();
    release_game_resources();
    return 0;
}
