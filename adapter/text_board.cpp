/*
 * Judges and applies moves on a board kept as letters, upper case for White and lower case for
 * Black. check_move filters by piece ownership, asks piece_can_go for the movement rule, then
 * plays the move on the board itself so that is_king_in_check can judge the result, and undoes it.
 * castle does its own tests and, unlike check_move, keeps the move: it shifts both pieces, passes
 * the turn and records the last move. Both depend on black_to_move for whose letters count as own,
 * and the en-passant rule depends on the last-move fields, so these must be kept in step with the
 * rows.
 */
#include "adapter/text_board.h"

#include <cstdlib>
#include <cstring>
#include <span>

namespace {

constexpr char EMPTY_SQUARE = ' ';
constexpr std::int32_t BOARD_SIZE = 8;

// The index is the rank counted from 0, so White's pieces come first, the reverse of a printed
// diagram.
constexpr const char* INITIAL_ROWS[TEXT_BOARD_RANKS] = {
    "RNBQKBNR", "PPPPPPPP", "        ", "        ", "        ", "        ", "pppppppp", "rnbqkbnr",
};

// strchr also finds the terminating zero of its string, so without the first test a zero character
// would count as a piece.
bool is_white_piece(char square) { return square != 0 && std::strchr("KQRBNP", square) != nullptr; }
bool is_black_piece(char square) { return square != 0 && std::strchr("kqrbnp", square) != nullptr; }

char& square_at(TextBoard& board, std::uint32_t file, std::uint32_t rank) { return board.rows[rank][file]; }
char square_at(const TextBoard& board, std::uint32_t file, std::uint32_t rank) { return board.rows[rank][file]; }

bool is_own_piece(const TextBoard& board, char square)
{
    return board.black_to_move != 0 ? is_black_piece(square) : is_white_piece(square);
}

bool is_enemy_piece(const TextBoard& board, char square)
{
    return board.black_to_move != 0 ? is_white_piece(square) : is_black_piece(square);
}

// Every square strictly between the two is empty; they lie on one line or diagonal.
bool path_is_clear(const TextBoard& board, std::int32_t from_file, std::int32_t from_rank,
                   std::int32_t to_file, std::int32_t to_rank)
{
    // Each difference of comparisons is the sign of the distance: -1, 0 or 1. From a1 (0,0) to d4
    // (3,3) both steps are 1, so the loop looks at b2 and c3 and stops on d4 without testing it.
    const std::int32_t file_step = (to_file > from_file) - (to_file < from_file);
    const std::int32_t rank_step = (to_rank > from_rank) - (to_rank < from_rank);
    std::int32_t file = from_file + file_step;
    std::int32_t rank = from_rank + rank_step;
    // The loop ends only by landing exactly on the target. For squares not on a common line or
    // diagonal it would run past it and off the board, which is why the callers test the geometry
    // first.
    while (file != to_file || rank != to_rank) {
        if (board.rows[rank][file] != EMPTY_SQUARE) {
            return false;
        }
        file += file_step;
        rank += rank_step;
    }
    return true;
}

bool rook_can_go(const TextBoard& board, std::int32_t ff, std::int32_t fr, std::int32_t tf, std::int32_t tr)
{
    // The order of the operands matters: path_is_clear may run only once the squares are known to
    // share a file or rank.
    return (ff == tf || fr == tr) && path_is_clear(board, ff, fr, tf, tr);
}

bool bishop_can_go(const TextBoard& board, std::int32_t ff, std::int32_t fr, std::int32_t tf, std::int32_t tr)
{
    return std::abs(tf - ff) == std::abs(tr - fr) && path_is_clear(board, ff, fr, tf, tr);
}

// A pawn's move for the side whose pawn it is: `forward` +1 for White, -1 for Black. Returns
// MOVE_IMPOSSIBLE, MOVE_POSSIBLE or the en-passant square code.
std::uint16_t pawn_can_go(const TextBoard& board, std::int32_t ff, std::int32_t fr, std::int32_t tf,
                          std::int32_t tr, bool white)
{
    const std::int32_t forward = white ? 1 : -1;
    const std::int32_t start_rank = white ? 1 : 6;
    const std::int32_t passing_rank = white ? 4 : 3;  // where a pawn may take en passant
    const char enemy_pawn = white ? 'p' : 'P';
    const char target = board.rows[tr][tf];
    if (ff == tf) {
        if (target != EMPTY_SQUARE) {
            return MOVE_IMPOSSIBLE;
        }
        const bool single = tr == fr + forward;
        // The start rank is tested before the square in between is read, which also keeps that
        // index inside the board. The target itself was found empty above, so a double step needs
        // both squares free.
        const bool double_step = fr == start_rank && tr == fr + 2 * forward &&
                                 board.rows[fr + forward][ff] == EMPTY_SQUARE;
        return single || double_step ? MOVE_POSSIBLE : MOVE_IMPOSSIBLE;
    }
    if (std::abs(tf - ff) != 1 || tr != fr + forward) {
        return MOVE_IMPOSSIBLE;
    }
    if (target != EMPTY_SQUARE) {
        return MOVE_POSSIBLE;  // the enemy piece there was checked by the caller
    }
    const std::int32_t enemy_start_rank = white ? 6 : 1;
    // The enemy pawn beside must be the piece that has just moved, and from its start rank, so the
    // right lasts for one reply. After d7-d5 the last move is (3,6) to (3,4); a white pawn on e5
    // (4,4) going to d6 (3,5) matches with tf 3 and fr 4.
    const bool passed_beside = fr == passing_rank && board.rows[fr][tf] == enemy_pawn &&
                               board.last_from_file == tf && board.last_to_file == tf &&
                               board.last_from_rank == enemy_start_rank && board.last_to_rank == fr;
    // The code names the pawn taken, not the target square: for that example 3 * 16 + 4 = 52. As
    // fr is 3 or 4 here, the code can equal neither MOVE_IMPOSSIBLE nor MOVE_POSSIBLE.
    return passed_beside ? static_cast<std::uint16_t>(tf * 16 + fr) : MOVE_IMPOSSIBLE;
}

// The piece rules alone, without the check test.
std::uint16_t piece_can_go(const TextBoard& board, char piece, std::int32_t ff, std::int32_t fr,
                           std::int32_t tf, std::int32_t tr)
{
    const std::int32_t file_distance = std::abs(tf - ff);
    const std::int32_t rank_distance = std::abs(tr - fr);
    bool possible = false;
    switch (piece) {
    case 'R': case 'r': possible = rook_can_go(board, ff, fr, tf, tr); break;
    case 'B': case 'b': possible = bishop_can_go(board, ff, fr, tf, tr); break;
    case 'Q': case 'q':
        possible = rook_can_go(board, ff, fr, tf, tr) || bishop_can_go(board, ff, fr, tf, tr);
        break;
    case 'N': case 'n':
        possible = (file_distance == 1 && rank_distance == 2) || (file_distance == 2 && rank_distance == 1);
        break;
    case 'K': case 'k': possible = file_distance <= 1 && rank_distance <= 1; break;
    case 'P': return pawn_can_go(board, ff, fr, tf, tr, true);
    case 'p': return pawn_can_go(board, ff, fr, tf, tr, false);
    default: break;
    }
    return possible ? MOVE_POSSIBLE : MOVE_IMPOSSIBLE;
}

char own_king(const TextBoard& board) { return board.black_to_move != 0 ? 'k' : 'K'; }

}  // namespace

void reset_text_board(TextBoard& board)
{
    board = TextBoard{};
    for (std::uint32_t rank = 0; rank < TEXT_BOARD_RANKS; ++rank) {
        // Copies the eight letters without their terminator; the line end and zero that follow
        // make each row a complete printable line.
        std::memcpy(board.rows[rank], INITIAL_ROWS[rank], BOARD_SIZE);
        board.rows[rank][BOARD_SIZE] = '\n';
        board.rows[rank][BOARD_SIZE + 1] = '\0';
    }
}

std::uint16_t check_move(TextBoard& board, std::uint32_t from_file, std::uint32_t from_rank,
                         std::uint32_t to_file, std::uint32_t to_rank)
{
    // These are references into the rows, so the trial move below writes through them and the old
    // letters have to be copied first.
    char& from = square_at(board, from_file, from_rank);
    char& to = square_at(board, to_file, to_rank);
    if (from == EMPTY_SQUARE || (from_file == to_file && from_rank == to_rank)) {
        return MOVE_IMPOSSIBLE;
    }
    if ((to != EMPTY_SQUARE && !is_enemy_piece(board, to)) || !is_own_piece(board, from)) {
        return MOVE_IMPOSSIBLE;
    }
    const std::uint16_t result =
        piece_can_go(board, from, static_cast<std::int32_t>(from_file), static_cast<std::int32_t>(from_rank),
                     static_cast<std::int32_t>(to_file), static_cast<std::int32_t>(to_rank));
    if (result == MOVE_IMPOSSIBLE) {
        return MOVE_IMPOSSIBLE;
    }
    // Try the move in place, ask whether it leaves the own king attacked, and put it back.
    const char moving = from;
    const char captured = to;
    const bool en_passant = result != MOVE_POSSIBLE;
    // Unpacks the square code: 52 gives file 3 and rank 4. In an en-passant capture this is a
    // third square, apart from both from and to, so it has to be cleared and restored separately.
    char* taken_pawn = en_passant ? &square_at(board, result >> 4, result & 0xF) : nullptr;
    const char taken = en_passant ? *taken_pawn : EMPTY_SQUARE;
    to = moving;
    from = EMPTY_SQUARE;
    if (en_passant) {
        *taken_pawn = EMPTY_SQUARE;
    }
    // With a white king on e1, a white rook on e2 and a black rook on e8, moving the white rook to
    // d2 opens the file and gives 1, while moving it to e5 keeps the file closed and gives 0.
    const std::int32_t in_check = is_king_in_check(board, own_king(board));
    from = moving;
    to = captured;
    if (en_passant) {
        *taken_pawn = taken;
    }
    // Only 0 passes. The answer -1 for a board without an own king therefore makes each move
    // impossible too.
    return in_check == 0 ? result : MOVE_IMPOSSIBLE;
}

std::int32_t is_king_in_check(const TextBoard& board, char king_letter)
{
    if (king_letter != 'K' && king_letter != 'k') {
        return -1;
    }
    const bool white = king_letter == 'K';
    for (std::uint32_t file = 0; file < TEXT_BOARD_RANKS; ++file) {
        for (std::uint32_t rank = 0; rank < TEXT_BOARD_RANKS; ++rank) {
            if (square_at(board, file, rank) == king_letter) {
                // The attackers are passed in the case opposite to the king's, so the king's own
                // pieces merely block the rays.
                return white ? is_attacked_by_slider(board, file, rank, 'q', 'r', 'b')
                             : is_attacked_by_slider(board, file, rank, 'Q', 'R', 'B');
            }
        }
    }
    return -1;
}

bool is_attacked_by_slider(const TextBoard& board, std::uint32_t file, std::uint32_t rank,
                           char queen_letter, char rook_letter, char bishop_letter)
{
    struct Direction {
        std::int32_t file_step;
        std::int32_t rank_step;
    };
    // Lines first (towards a, h, rank 1, rank 8), then the diagonals (a1, h8, h1, a8).
    constexpr Direction DIRECTIONS[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    for (const Direction direction : DIRECTIONS) {
        const bool diagonal = direction.file_step != 0 && direction.rank_step != 0;
        const char slider = diagonal ? bishop_letter : rook_letter;
        // The walk starts one step away, so what stands on the square itself does not matter;
        // castle relies on this to test empty squares. The coordinates are signed so that a step
        // below 0 ends the loop instead of wrapping round.
        std::int32_t f = static_cast<std::int32_t>(file) + direction.file_step;
        std::int32_t r = static_cast<std::int32_t>(rank) + direction.rank_step;
        while (f >= 0 && f < BOARD_SIZE && r >= 0 && r < BOARD_SIZE) {
            const char square = board.rows[r][f];
            if (square != EMPTY_SQUARE) {
                if (square == queen_letter || square == slider) {
                    return true;
                }
                // Any other piece, of either colour, shields the square from whatever stands
                // behind it in this direction.
                break;
            }
            f += direction.file_step;
            r += direction.rank_step;
        }
    }
    return false;
}

// All tests come before the first write, so an illegal answer leaves the board as it was.
TextMoveCode castle(TextBoard& board, bool long_side)
{
    const bool white = board.black_to_move == 0;
    const std::uint32_t rank = white ? 0 : 7;
    const char king = white ? 'K' : 'k';
    const char rook = white ? 'R' : 'r';
    const char enemy_queen = white ? 'q' : 'Q';
    const char enemy_rook = white ? 'r' : 'R';
    const char enemy_bishop = white ? 'b' : 'B';
    // Files that must be empty; all but the b-file are squares the king passes or lands on.
    constexpr std::uint32_t B_FILE = 1;
    constexpr std::uint32_t SHORT_EMPTY[] = {5, 6};
    constexpr std::uint32_t LONG_EMPTY[] = {B_FILE, 2, 3};
    // The spans let one loop serve two arrays of different length.
    for (const std::uint32_t file : long_side ? std::span<const std::uint32_t>(LONG_EMPTY)
                                              : std::span<const std::uint32_t>(SHORT_EMPTY)) {
        if (square_at(board, file, rank) != EMPTY_SQUARE) {
            return TEXT_MOVE_ILLEGAL;
        }
        // In long castling only the rook crosses the b-file, so that square must be empty but may
        // be attacked.
        const bool king_passes = file != B_FILE;
        if (king_passes && is_attacked_by_slider(board, file, rank, enemy_queen, enemy_rook, enemy_bishop)) {
            return TEXT_MOVE_ILLEGAL;
        }
    }
    // Comparing with 0 also refuses the -1 that stands for a missing king.
    if (is_king_in_check(board, king) != 0) {
        return TEXT_MOVE_ILLEGAL;
    }
    constexpr std::uint32_t KING_FILE = 4;
    const std::uint32_t king_to = long_side ? 2 : 6;
    const std::uint32_t rook_from = long_side ? 0 : 7;
    const std::uint32_t rook_to = long_side ? 3 : 5;
    square_at(board, KING_FILE, rank) = EMPTY_SQUARE;
    square_at(board, rook_from, rank) = EMPTY_SQUARE;
    square_at(board, king_to, rank) = king;
    square_at(board, rook_to, rank) = rook;
    board.black_to_move = white ? 1 : 0;
    // Recording the king's move also ends any en-passant right: its from rank is 0 or 7, while
    // pawn_can_go asks for 1 or 6.
    board.last_from_file = KING_FILE;
    board.last_from_rank = static_cast<std::uint8_t>(rank);
    board.last_to_file = static_cast<std::uint8_t>(king_to);
    board.last_to_rank = static_cast<std::uint8_t>(rank);
    // White castling short gives 4, 0, 6, 0, that is 0x4060; Black castling long gives 0x4727.
    return text_move_code(KING_FILE, rank, king_to, rank);
}
