#pragma once
// The position record, the piece vocabulary and copy-make.

#include <cstdint>

using PieceCode = std::uint32_t;

constexpr PieceCode EMPTY = 0;
constexpr PieceCode WHITE_KING = 1;
constexpr PieceCode WHITE_QUEEN = 2;
constexpr PieceCode WHITE_ROOK = 3;
constexpr PieceCode WHITE_BISHOP = 4;
constexpr PieceCode WHITE_KNIGHT = 5;
constexpr PieceCode WHITE_PAWN = 6;
constexpr PieceCode BLACK_KING = 7;
constexpr PieceCode BLACK_QUEEN = 8;
constexpr PieceCode BLACK_ROOK = 9;
constexpr PieceCode BLACK_BISHOP = 10;
constexpr PieceCode BLACK_KNIGHT = 11;
constexpr PieceCode BLACK_PAWN = 12;

constexpr std::int32_t KING_VALUE = 20000;
constexpr std::int32_t QUEEN_VALUE = 950;
constexpr std::int32_t ROOK_VALUE = 500;
constexpr std::int32_t BISHOP_VALUE = 310;
constexpr std::int32_t KNIGHT_VALUE = 290;
constexpr std::int32_t PAWN_VALUE = 100;

constexpr std::uint32_t SIDE_BLACK = 0;
constexpr std::uint32_t SIDE_WHITE = 1;
constexpr std::uint32_t EP_NONE = 8;
constexpr std::uint32_t BOARD_SQUARES = 64;

// 71 words: squares indexed file * 8 + rank (a1 = 0, a2 = 1, b1 = 8, h8 = 63).
struct Board {
    PieceCode squares[BOARD_SQUARES];
    std::uint32_t side_to_move;
    std::uint32_t castle_white_kingside;
    std::uint32_t castle_white_queenside;
    std::uint32_t castle_black_kingside;
    std::uint32_t castle_black_queenside;
    std::uint32_t ep_possible;
    std::uint32_t ep_file;
};
static_assert(sizeof(Board) == 284, "a board is 71 words");

// The seven words of a board after its squares, under the board's own names and in its order.
struct BoardWords {
    std::uint32_t side_to_move;
    std::uint32_t castle_white_kingside;
    std::uint32_t castle_white_queenside;
    std::uint32_t castle_black_kingside;
    std::uint32_t castle_black_queenside;
    std::uint32_t ep_possible;
    std::uint32_t ep_file;
};
static_assert(sizeof(BoardWords) == sizeof(Board) - sizeof(Board::squares), "the words follow the squares");

constexpr std::uint32_t square_index(std::uint32_t file, std::uint32_t rank) { return file * 8 + rank; }

// The piece that starts on each square of rank 1 and rank 8, by file a..h.
constexpr PieceCode WHITE_HOME_PIECES[8] = {WHITE_ROOK,  WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                            WHITE_KING,  WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
constexpr PieceCode BLACK_HOME_PIECES[8] = {BLACK_ROOK,  BLACK_KNIGHT, BLACK_BISHOP, BLACK_QUEEN,
                                            BLACK_KING,  BLACK_BISHOP, BLACK_KNIGHT, BLACK_ROOK};

// Signed value of a piece: positive for White, negative for Black, 0 for anything else.
std::int32_t piece_value(PieceCode code);

// Protocol letter of a piece (K Q R B N P, k q r b n p); a blank for anything else.
char piece_letter(PieceCode code);

// The piece a protocol letter names (the inverse of piece_letter); EMPTY for any other character.
PieceCode piece_of_letter(char letter);

inline bool is_white_piece(PieceCode code) { return code >= WHITE_KING && code <= WHITE_PAWN; }
inline bool is_black_piece(PieceCode code) { return code >= BLACK_KING && code <= BLACK_PAWN; }

// True when `code` is one of the six pieces of the side whose king is `side_king`: the same
// answer as that side's colour test, without a call.
constexpr bool is_side_piece(PieceCode code, PieceCode side_king) { return code - side_king < 6; }

// The king of the other side.
constexpr PieceCode other_king(PieceCode side_king) { return WHITE_KING + BLACK_KING - side_king; }

constexpr bool is_king(PieceCode code) { return code == WHITE_KING || code == BLACK_KING; }

// Both colour tests are stored through this one type.
using ColourTest = bool (*)(PieceCode);

struct MoveNode;

// A new heap board equal to `board`, from the same pool as copy-make's boards; released with
// release_board. Every edition's copy-make takes its board here.
Board* copy_board(const Board& board);

// A new heap board holding the position after `move` is played on `board`; the caller
// owns it and releases it with release_board. The move is not validated.
Board* make_move_copy(const Board& board, const MoveNode& move);

// The words of the board that make_move_copy(board, move) gives, without the copy.
BoardWords words_after_move(const Board& board, const MoveNode& move);

// True when the words after `move` are those before it with the side to move turned and en
// passant closed: the move leaves and lands on no square of a castling right and is no pawn's
// double step.
bool move_turns_words_only(const MoveNode& move);

// The words of `board`.
BoardWords board_words(const Board& board);

// Plays `move` on `board` itself, changing it exactly as copy-make changes its copy.
void play_move_in_place(Board& board, const MoveNode& move);

// True when copy-make changes squares besides the move's own two: castling brings its rook
// along and en passant takes the pawn beside the mover.
bool moves_other_squares(const MoveNode& move);

// Releases a board made by copy-make.
void release_board(Board* board);

// True when all 71 words agree.
bool boards_equal(const Board& a, const Board& b);

// The file a pawn on `file` lands on when it captures en passant under the board's en-passant
// words, the left neighbour tried first; EP_NONE when it has no such capture. The taken pawn's
// square is not looked at.
inline std::uint32_t en_passant_landing_file(const Board& board, std::uint32_t file)
{
    if (board.ep_possible == 0) {
        return EP_NONE;
    }
    if (file > 0 && board.ep_file == file - 1) {
        return file - 1;
    }
    if (file < 7 && board.ep_file == file + 1) {
        return file + 1;
    }
    return EP_NONE;
}

// The standard start position: every piece at home, White to move, all four castling rights,
// no en passant.
void set_start_position(Board& board);
