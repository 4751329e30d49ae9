/*
 * Handles the edges of the program's life: unbuffered streams, ignored interrupts, the greeting,
 * and the release of game lists before exit.
 */
#include "protocol/start_up.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/engine_state.h"
#include "engine/ordering.h"
#include "protocol/game_record.h"
#include "protocol/version.h"

// Must run before any other use of either stream, as setbuf and setvbuf require.
void make_streams_unbuffered()
{
    std::setbuf(stdout, nullptr);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setbuf(stdin, nullptr);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

void ignore_sigint(int signal_number)
{
    // On some platforms delivery resets the handler to the default, and a second interrupt would
    // then end the program.
    std::signal(signal_number, ignore_sigint);
}

void print_greeting()
{
    std::printf("\nHello, I am Kestrova!\n");
    std::printf("version %s QV %s\n\n", KESTROVA_VERSION, KESTROVA_VERSION_DATE);
    std::printf("This chess engine only works with a \n");
    std::printf("winboard compatible chess interface.\n\n");
    std::printf("Type `quit' or `exit' to terminate.\n\n");
    std::printf("> ");
}

void release_game_resources()
{
    free_game_lists();
    free_killer_list(search_state.black_killers);
    free_killer_list(search_state.white_killers);
}

void end_program()
{
    release_game_resources();
    std::exit(EXIT_SUCCESS);
}
