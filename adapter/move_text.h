#pragma once
// Reading the interface's move texts on the text board: coordinate (e2e4, e7e8n), standard
// algebraic and its loose forms (Nf3, Ng1f3, exd5, ed, e8=Q), castling words (O-O, 0-0-0).

#include <cstdint>

#include "adapter/text_board.h"

constexpr std::uint32_t MOVE_TEXT_READ_LENGTH = 15;  // a longer text is read as its first 15 bytes

// Finds the move the text names for the side to move and applies it: the board then shows the
// position after it, with the other side to move. Returns its code, or TEXT_MOVE_ILLEGAL with
// the board unchanged when the text fits no form or its form finds no possible move.
TextMoveCode apply_move_text(TextBoard& board, const char* text);

// Removes leading blank bytes and dots and trailing blank bytes from a terminated text.
void trim_move_text(char* text);

// Bytes 0 to 32 and 128 to 255, and "+", "#", "=", "!", "?".
bool is_move_decoration(char byte);

// Bytes 1 to 32 and 128 to 255.
bool is_blank_byte(char byte);

// The promotion a text asks for: its last byte that is no decoration (but never before its
// first), in lower case, when it is "r", "n", "b" or "q"; else 0.
char promotion_letter(const char* text);
