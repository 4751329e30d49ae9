#pragma once
// The opponent's moves in coordinate notation (e2e4, e7e8q): building the move from the game
// board, testing it, checking it against the predicted reply and playing it.

#include "engine/board.h"
#include "engine/move.h"

// Plays the move named by `word` (its first four characters are a coordinate move) when it
// is legal on the game board and returns true; otherwise prints the two illegal-move texts,
// changes nothing and returns false.
bool play_input_move(const char* word);

// Sets move.promotion from the fifth character of `word` (Q R B N in either case) in the
// colour of `pawn`; any other character, or none, leaves it 0.
void set_promotion_from_letter(MoveNode& move, const char* word, PieceCode pawn);

// When `word` is the reply the last principal variation expected (its second move), sets
// prediction_hit and makes the rest of that line, from its third move, the predicted line.
void check_prediction(const char* word);
