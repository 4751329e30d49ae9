#pragma once
// Setting up the game: the standard start position and positions given by "setboard".

// Puts the start position on the game board, takes the snapshot and empties the game record.
// Nothing else changes (engine side, search control, killers, lines, resign counter).
void set_initial_position();

// Sets up the position (FEN) on a "setboard" line: board, side to move, castling rights,
// en-passant words, fifty-move counter and snapshot. Quote characters are dropped and every
// field is read bounded; castling rights without king and rook at home and an inconsistent
// en-passant square are cleared. A position the engine cannot play (not one king per colour,
// or the side not to move in check) is refused with "Error (illegal position): setboard"
// and leaves the start position; false then. The caller has set up the start position and
// emptied the record before.
bool parse_setboard(const char* input_line);
