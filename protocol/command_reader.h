#pragma once
// The command reader: protocol lines in pieces of at most 255 characters, their first word,
// and the dispatch to the command table or to the input of a move.

#include <cstdint>

#include "protocol/game_state.h"

// What the main loop is to do after one line has been handled.
enum class CommandOutcome {
    KEEP_READING,      // read the next line
    RESUME_MAIN_LOOP,  // a move was played or "go" arrived: the main loop decides who moves
    END_PROGRAM,       // "quit" or "exit": the goodbye line has been printed
};

// Reads and handles lines until control must return to the main loop (true) or standard
// input has ended or failed (false). "quit" and "exit" end the program from in here.
bool read_commands();

// Handles the line in game_state.input_line: sets game_state.first_word and carries out the
// command, or plays a word of coordinate-move form. A line without a word changes nothing.
CommandOutcome handle_input_line();

// Stores the first word of `line` (after any white space) in `word`, cut to
// FIRST_WORD_SIZE - 1 characters; false when the line holds no word.
bool extract_first_word(const char* line, char (&word)[FIRST_WORD_SIZE]);

// True when the first four characters of `word` read file, rank, file, rank (e2e4).
bool has_coordinate_move_form(const char* word);
