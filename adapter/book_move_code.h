#pragma once
// The book's move code: from square + 64 * to square, square = file + 8 * rank (a1 = 0, h8 = 63).

#include <array>
#include <cstdint>

#include "adapter/text_board.h"

using BookMoveCode = std::uint16_t;

constexpr std::uint32_t BOOK_MOVE_TEXT_LENGTH = 4;  // e2e4: never a promotion letter

// The book code of a move parsed on the text board (never TEXT_MOVE_ILLEGAL).
BookMoveCode book_move_from_text_move(TextMoveCode code);

// The four move characters of a book code (bits 0-2, 3-5, 6-8, 9-11; bits 12 and 13 unused).
std::array<char, BOOK_MOVE_TEXT_LENGTH> book_move_text(BookMoveCode code);
