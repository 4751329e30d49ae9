#pragma once
// The questions and answers in Polish. Every question stands at a fixed place; an answer that
// is not accepted gets one BEL and the same question again. The end of input ends the program.

#include "engine/move.h"

// Start position or set-up, then the engine's colour.
void ask_game_start();

// Places pieces on an empty board until "x", then asks the castling rights whose king and
// rook stand at home and the side to move. A placement with two kings of a colour, or one
// in which the side to move can take a king, is refused and begun again.
void ask_setup_position();

// Reads the person's move until a legal one is given and plays it on the game board.
void ask_human_move();

// Sets the move's promotion from the person's choice, in the colour of `pawn`.
void ask_promotion(MoveNode& move, PieceCode pawn);

// Asks the time used on the engine's clock and sets remaining_seconds.
void ask_elapsed_time();
