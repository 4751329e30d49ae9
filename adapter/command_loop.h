#pragma once
// folivant's book mode: the interface's lines read one by one and answered from the book,
// handed to the engine when the book has no move, until "quit" or the end of input.

#include <cstdint>

// Runs the command loop from a fresh game until the adapter must end; then closes the engine
// link and writes the last game's line to the game log.
void run_command_loop();

// Clears the game record, leaves force mode and sets the text board to the initial position.
void start_new_game();
