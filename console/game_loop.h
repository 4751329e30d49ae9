#pragma once
// The one game of a run: the person's and the engine's moves in turn, the time question and
// the end test.

// Plays the game from the start dialogue to the end text.
void game_loop();

// Thinks on the game board and plays the chosen move there.
void play_engine_move();
