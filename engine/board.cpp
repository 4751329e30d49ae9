#include "engine/board.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "engine/engine_state.h"
#include "engine/move.h"

namespace {

constexpr std::uint32_t A1 = square_index(0, 0);
constexpr std::uint32_t C1 = square_index(2, 0);
constexpr std::uint32_t D1 = square_index(3, 0);
constexpr std::uint32_t E1 = square_index(4, 0);
constexpr std::uint32_t F1 = square_index(5, 0);
constexpr std::uint32_t G1 = square_index(6, 0);
constexpr std::uint32_t H1 = square_index(7, 0);
constexpr std::uint32_t A8 = square_index(0, 7);
constexpr std::uint32_t C8 = square_index(2, 7);
constexpr std::uint32_t D8 = square_index(3, 7);
constexpr std::uint32_t E8 = square_index(4, 7);
constexpr std::uint32_t F8 = square_index(5, 7);
constexpr std::uint32_t G8 = square_index(6, 7);
constexpr std::uint32_t H8 = square_index(7, 7);

constexpr std::int32_t PIECE_VALUES[13] = {0,           KING_VALUE,    QUEEN_VALUE,   ROOK_VALUE,    BISHOP_VALUE,
                                           KNIGHT_VALUE, PAWN_VALUE,   -KING_VALUE,   -QUEEN_VALUE,  -ROOK_VALUE,
                                           -BISHOP_VALUE, -KNIGHT_VALUE, -PAWN_VALUE};
constexpr char PIECE_LETTERS[13] = {' ', 'K', 'Q', 'R', 'B', 'N', 'P', 'k', 'q', 'r', 'b', 'n', 'p'};

// A king leaving its home square loses both rights of its side. `Words` is a board or its
// words alone: both name the rights alike.
template <typename Words>
void clear_king_rights(Words& words, const MoveNode& move, std::uint32_t from, bool white)
{
    if (white) {
        if (move.piece == WHITE_KING && from == E1) {
            words.castle_white_kingside = 0;
            words.castle_white_queenside = 0;
        }
    } else if (move.piece == BLACK_KING && from == E8) {
        words.castle_black_kingside = 0;
        words.castle_black_queenside = 0;
    }
}

// A king's two-file step from its home square is castling and brings the rook along.
void move_castling_rook(Board& copy, const MoveNode& move, std::uint32_t from, std::uint32_t to, bool white)
{
    if (white) {
        if (move.piece != WHITE_KING || from != E1) {
            return;
        }
        if (to == G1) {
            copy.squares[H1] = EMPTY;
            copy.squares[F1] = WHITE_ROOK;
        } else if (to == C1) {
            copy.squares[A1] = EMPTY;
            copy.squares[D1] = WHITE_ROOK;
        }
    } else {
        if (move.piece != BLACK_KING || from != E8) {
            return;
        }
        if (to == G8) {
            copy.squares[H8] = EMPTY;
            copy.squares[F8] = BLACK_ROOK;
        } else if (to == C8) {
            copy.squares[A8] = EMPTY;
            copy.squares[D8] = BLACK_ROOK;
        }
    }
}

// A double step beside an enemy pawn opens en passant on the pawn's file. The neighbours are
// on other files than the move's squares, so the board before or after the move answers alike.
template <typename Words>
void apply_double_step(Words& words, const Board& board, const MoveNode& move)
{
    std::uint32_t file = move.to.file;
    PieceCode enemy_pawn;
    std::uint32_t rank;
    if (move.piece == WHITE_PAWN && move.from.rank == 1 && move.to.rank == 3) {
        enemy_pawn = BLACK_PAWN;
        rank = 3;
    } else if (move.piece == BLACK_PAWN && move.from.rank == 6 && move.to.rank == 4) {
        enemy_pawn = WHITE_PAWN;
        rank = 4;
    } else {
        return;
    }
    if ((file > 0 && board.squares[square_index(file - 1, rank)] == enemy_pawn) ||
        (file < 7 && board.squares[square_index(file + 1, rank)] == enemy_pawn)) {
        words.ep_possible = 1;
        words.ep_file = file;
    }
}

constexpr std::uint64_t CORNERS = (1ULL << A1) | (1ULL << H1) | (1ULL << A8) | (1ULL << H8);
// 1 on the squares whose leaving or taking touches a castling right: the corners and the kings'.
constexpr std::array<std::uint8_t, BOARD_SQUARES> rights_squares()
{
    std::array<std::uint8_t, BOARD_SQUARES> squares{};
    for (std::uint32_t square : {A1, H1, A8, H8, E1, E8}) {
        squares[square] = 1;
    }
    return squares;
}

constexpr auto RIGHTS_SQUARES = rights_squares();

// Leaving or landing on a corner ends the right of the rook that belongs there.
template <typename Words>
void clear_corner_right(Words& copy, std::uint32_t square)
{
    if (((CORNERS >> square) & 1) == 0) {
        return;
    }
    switch (square) {
    case A1: copy.castle_white_queenside = 0; break;
    case H1: copy.castle_white_kingside = 0; break;
    case A8: copy.castle_black_queenside = 0; break;
    case H8: copy.castle_black_kingside = 0; break;
    default: break;
    }
}

// A board copied as fixed 16-byte pieces and a short tail: a plain copy of the whole record
// becomes a string instruction whose start-up costs more than the copy itself.
constexpr std::size_t COPY_PIECE = 16;
constexpr std::size_t COPY_PIECES = sizeof(Board) / COPY_PIECE;
constexpr std::size_t COPY_TAIL = sizeof(Board) % COPY_PIECE;

template <std::size_t... Piece>
void copy_pieces(unsigned char* to, const unsigned char* from, std::index_sequence<Piece...>)
{
    (std::memcpy(to + Piece * COPY_PIECE, from + Piece * COPY_PIECE, COPY_PIECE), ...);
}

void copy_board_words(Board& to, const Board& from)
{
    auto* const target = reinterpret_cast<unsigned char*>(&to);
    const auto* const source = reinterpret_cast<const unsigned char*>(&from);
    copy_pieces(target, source, std::make_index_sequence<COPY_PIECES>{});
    std::memcpy(target + COPY_PIECES * COPY_PIECE, source + COPY_PIECES * COPY_PIECE, COPY_TAIL);
}

}  // namespace

std::int32_t piece_value(PieceCode code) { return code <= BLACK_PAWN ? PIECE_VALUES[code] : 0; }

char piece_letter(PieceCode code) { return code <= BLACK_PAWN ? PIECE_LETTERS[code] : ' '; }

PieceCode piece_of_letter(char letter)
{
    for (PieceCode code = WHITE_KING; code <= BLACK_PAWN; ++code) {
        if (PIECE_LETTERS[code] == letter) {
            return code;
        }
    }
    return EMPTY;
}

namespace {

// True when the move leaves or lands on a square whose move touches a castling right.
bool touches_rights(std::uint32_t from, std::uint32_t to) { return (RIGHTS_SQUARES[from] | RIGHTS_SQUARES[to]) != 0; }

// A pawn's step of two ranks on one file: the index moves by 2 either way (to - from + 2 is 0
// or 4).
bool double_step(const MoveNode& move, std::uint32_t from, std::uint32_t to)
{
    return ((to - from + 2) & ~4U) == 0 && (move.piece == WHITE_PAWN || move.piece == BLACK_PAWN);
}

// The words `move` leaves behind on `words`, those of `board`, which may be the board before the
// move or after its squares were changed.
template <typename Words>
[[gnu::always_inline]] inline void update_words(Words& words, const Board& board, const MoveNode& move,
                                                std::uint32_t from, std::uint32_t to)
{
    const bool white = words.side_to_move == SIDE_WHITE;
    words.side_to_move = white ? SIDE_BLACK : SIDE_WHITE;
    words.ep_possible = 0;
    words.ep_file = EP_NONE;
    if (touches_rights(from, to)) {
        clear_king_rights(words, move, from, white);
        clear_corner_right(words, from);
        clear_corner_right(words, to);
    }
    if (double_step(move, from, to)) {
        apply_double_step(words, board, move);
    }
}

// Copy-make plays every move of both searches: kept in its callers without a call.
[[gnu::always_inline]] inline void play_move(Board& board, const MoveNode& move)
{
    const bool white = board.side_to_move == SIDE_WHITE;
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);

    // The castling rook, the en-passant victim and the double step's neighbours are squares
    // other than `from` and `to`, so the two plain writes may come first.
    board.squares[from] = EMPTY;
    board.squares[to] = move.promotion != 0 ? move.promotion : move.piece;
    if ((RIGHTS_SQUARES[from] | RIGHTS_SQUARES[to]) != 0) {
        move_castling_rook(board, move, from, to, white);
    }
    if (move.en_passant != 0) {
        board.squares[square_index(move.to.file, white ? 4 : 3)] = EMPTY;
    }
    update_words(board, board, move, from, to);
}

}  // namespace

void play_move_in_place(Board& board, const MoveNode& move) { play_move(board, move); }

Board* copy_board(const Board& board)
{
    Board* copy = new (take_record(board_pool, sizeof(Board))) Board;
    copy_board_words(*copy, board);
    return copy;
}

Board* make_move_copy(const Board& board, const MoveNode& move)
{
    Board* copy = copy_board(board);
    play_move(*copy, move);
    return copy;
}

BoardWords board_words(const Board& board)
{
    return {board.side_to_move,          board.castle_white_kingside, board.castle_white_queenside,
            board.castle_black_kingside, board.castle_black_queenside, board.ep_possible,
            board.ep_file};
}

BoardWords words_after_move(const Board& board, const MoveNode& move)
{
    BoardWords words = board_words(board);
    update_words(words, board, move, square_index(move.from.file, move.from.rank),
                 square_index(move.to.file, move.to.rank));
    return words;
}

bool move_turns_words_only(const MoveNode& move)
{
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);
    return !touches_rights(from, to) && !double_step(move, from, to);
}

bool moves_other_squares(const MoveNode& move)
{
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);
    const bool castles = (move.piece == WHITE_KING && from == E1 && (to == G1 || to == C1)) ||
                         (move.piece == BLACK_KING && from == E8 && (to == G8 || to == C8));
    return castles || move.en_passant != 0;
}

void release_board(Board* board) { return_record(board_pool, board); }

bool boards_equal(const Board& a, const Board& b)
{
    for (std::uint32_t i = 0; i < BOARD_SQUARES; ++i) {
        if (a.squares[i] != b.squares[i]) {
            return false;
        }
    }
    return a.side_to_move == b.side_to_move && a.castle_white_kingside == b.castle_white_kingside &&
           a.castle_white_queenside == b.castle_white_queenside &&
           a.castle_black_kingside == b.castle_black_kingside &&
           a.castle_black_queenside == b.castle_black_queenside && a.ep_possible == b.ep_possible &&
           a.ep_file == b.ep_file;
}

void set_start_position(Board& board)
{
    for (PieceCode& square : board.squares) {
        square = EMPTY;
    }
    for (std::uint32_t file = 0; file < 8; ++file) {
        board.squares[square_index(file, 0)] = WHITE_HOME_PIECES[file];
        board.squares[square_index(file, 1)] = WHITE_PAWN;
        board.squares[square_index(file, 6)] = BLACK_PAWN;
        board.squares[square_index(file, 7)] = BLACK_HOME_PIECES[file];
    }
    board.side_to_move = SIDE_WHITE;
    board.castle_white_kingside = 1;
    board.castle_white_queenside = 1;
    board.castle_black_kingside = 1;
    board.castle_black_queenside = 1;
    board.ep_possible = 0;
    board.ep_file = EP_NONE;
}
