/*
 * Converts moves from the text board's nibble layout to the book's packed number, and from that to
 * coordinate text.
 */
#include "adapter/book_move_code.h"

BookMoveCode book_move_from_text_move(TextMoveCode code)
{
    // For e2e4, 0x4143 gives from 12 and to 28, hence 12 + 64 * 28 = 1804.
    const std::uint32_t from_square = ((code >> 12) & 0xF) + 8 * ((code >> 8) & 0xF);
    const std::uint32_t to_square = ((code >> 4) & 0xF) + 8 * (code & 0xF);
    return static_cast<BookMoveCode>(from_square + 64 * to_square);
}

std::array<char, BOOK_MOVE_TEXT_LENGTH> book_move_text(BookMoveCode code)
{
    return {static_cast<char>('a' + (code & 7)), static_cast<char>('1' + ((code >> 3) & 7)),
            static_cast<char>('a' + ((code >> 6) & 7)), static_cast<char>('1' + ((code >> 9) & 7))};
}
