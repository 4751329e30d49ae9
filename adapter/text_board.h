#pragma once
// folivant's text board: the game's position as eight rows of letters, enough to turn the
// interface's move texts (coordinate, SAN, castling words) into from and to squares.

#include <cstdint>

constexpr std::uint32_t TEXT_BOARD_RANKS = 8;
constexpr std::uint32_t TEXT_BOARD_ROW_SIZE = 10;  // eight squares, a line end, a terminating zero

// A parsed move: from file, from rank, to file, to rank in four-bit fields, most significant first.
using TextMoveCode = std::uint16_t;
constexpr TextMoveCode TEXT_MOVE_ILLEGAL = 0xFFFF;

struct TextBoard {
    char rows[TEXT_BOARD_RANKS][TEXT_BOARD_ROW_SIZE];  // row 0 = rank 1; blank = empty square
    std::uint8_t black_to_move;
    // Squares of the last move applied; read only by the en-passant test.
    std::uint8_t last_from_file;
    std::uint8_t last_from_rank;
    std::uint8_t last_to_file;
    std::uint8_t last_to_rank;
};
