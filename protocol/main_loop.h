#pragma once
// The main loop: the engine moves when it plays the side to move, else the interface is heard.

// Runs until standard input ends.
void main_loop();

// True when the engine plays the side to move on the game board; never while the last
// "setboard" stands refused.
bool engine_to_move();

// One engine turn: adjudicates the position left by the opponent, thinks, plays and announces
// the chosen move and adjudicates again. A think that chose no move plays and announces
// nothing and puts the engine in force mode.
void play_engine_turn();
