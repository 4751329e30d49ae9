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

// What check_move answers besides an en-passant square code (file * 16 + rank of the pawn taken).
constexpr std::uint16_t MOVE_IMPOSSIBLE = 0;
constexpr std::uint16_t MOVE_POSSIBLE = 0xFFFF;

// The initial position, White to move, the last-move fields 0; everything else zeroed.
void reset_text_board(TextBoard& board);

// Whether the side to move can move from (from_file, from_rank) to (to_file, to_rank), squares
// counted from 0: MOVE_IMPOSSIBLE, MOVE_POSSIBLE, or for an en-passant capture the square code
// of the pawn taken. Castling is not a move here. The board is unchanged afterwards.
std::uint16_t check_move(TextBoard& board, std::uint32_t from_file, std::uint32_t from_rank,
                         std::uint32_t to_file, std::uint32_t to_rank);

// 1 when the king `king_letter` ("K" or "k") is attacked by an enemy queen, rook or bishop,
// 0 when not, -1 when there is no such king or the letter names none. Knights, pawns and the
// enemy king are not looked at.
std::int32_t is_king_in_check(const TextBoard& board, char king_letter);

// Whether the first piece met along a line or diagonal from the square is the given queen,
// the rook (along files and ranks) or the bishop (along diagonals).
bool is_attacked_by_slider(const TextBoard& board, std::uint32_t file, std::uint32_t rank,
                           char queen_letter, char rook_letter, char bishop_letter);

// The side to move castles short (kingside) or long when the squares between are empty, the
// king is not in check and the squares it passes are not attacked by an enemy slider; where
// king and rook stand is not looked at. Returns the king's move code or TEXT_MOVE_ILLEGAL.
TextMoveCode castle(TextBoard& board, bool long_side);

// Pack squares into a TextMoveCode.
constexpr TextMoveCode text_move_code(std::uint32_t from_file, std::uint32_t from_rank,
                                      std::uint32_t to_file, std::uint32_t to_rank)
{
    return static_cast<TextMoveCode>(from_file * 4096 + from_rank * 256 + to_file * 16 + to_rank);
}
