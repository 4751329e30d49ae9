#include "engine/legality.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/edition.h"
#include "engine/move_gen.h"
#include "engine/piece_maps.h"

namespace {

struct Square {
    std::int32_t file;
    std::int32_t rank;
};

// First square in rank-major scan order (a1, b1, ..., h1, a2, ...) that holds `piece`.
bool find_piece(const Board& board, PieceCode piece, Square& found)
{
    for (std::int32_t rank = 0; rank < 8; ++rank) {
        for (std::int32_t file = 0; file < 8; ++file) {
            if (board.squares[file * 8 + rank] == piece) {
                found = {file, rank};
                return true;
            }
        }
    }
    return false;
}

PieceCode at(const Board& board, std::int32_t file, std::int32_t rank)
{
    return board.squares[static_cast<std::uint32_t>(file * 8 + rank)];
}

// Each ray walks by square index (+1 is one rank up, +8 one file to the right) for as many
// steps as it has squares before the edge, and looks at its first occupied square.
bool attacked_along_lines(const Board& board, Square king, PieceCode queen, PieceCode rook)
{
    const std::int32_t index = king.file * 8 + king.rank;
    for (std::int32_t i = index + 1, n = 7 - king.rank; n > 0; i += 1, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == rook) return true;
            break;
        }
    }
    for (std::int32_t i = index - 1, n = king.rank; n > 0; i -= 1, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == rook) return true;
            break;
        }
    }
    for (std::int32_t i = index + 8, n = 7 - king.file; n > 0; i += 8, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == rook) return true;
            break;
        }
    }
    for (std::int32_t i = index - 8, n = king.file; n > 0; i -= 8, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == rook) return true;
            break;
        }
    }
    return false;
}

bool attacked_along_diagonals(const Board& board, Square king, PieceCode queen, PieceCode bishop)
{
    const std::int32_t index = king.file * 8 + king.rank;
    const std::int32_t up = 7 - king.rank;
    const std::int32_t right = 7 - king.file;
    for (std::int32_t i = index + 9, n = std::min(right, up); n > 0; i += 9, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == bishop) return true;
            break;
        }
    }
    for (std::int32_t i = index + 7, n = std::min(right, king.rank); n > 0; i += 7, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == bishop) return true;
            break;
        }
    }
    for (std::int32_t i = index - 7, n = std::min(king.file, up); n > 0; i -= 7, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == bishop) return true;
            break;
        }
    }
    for (std::int32_t i = index - 9, n = std::min(king.file, king.rank); n > 0; i -= 9, --n) {
        if (board.squares[i] != EMPTY) {
            if (board.squares[i] == queen || board.squares[i] == bishop) return true;
            break;
        }
    }
    return false;
}

// Pawns take towards the king's side: a Black pawn attacks from the rank above a White king,
// a White pawn from the rank below a Black king.
bool attacked_by_pawn(const Board& board, Square king, bool white_to_move)
{
    if (white_to_move) {
        if (king.rank > 5) return false;
        const std::int32_t r = king.rank + 1;
        return (king.file > 0 && at(board, king.file - 1, r) == BLACK_PAWN) ||
               (king.file < 7 && at(board, king.file + 1, r) == BLACK_PAWN);
    }
    if (king.rank < 2) return false;
    const std::int32_t r = king.rank - 1;
    return (king.file > 0 && at(board, king.file - 1, r) == WHITE_PAWN) ||
           (king.file < 7 && at(board, king.file + 1, r) == WHITE_PAWN);
}

bool attacked_by_knight(const Board& board, Square king, PieceCode knight)
{
    const std::int32_t f = king.file;
    const std::int32_t r = king.rank;
    return (f <= 6 && r <= 5 && at(board, f + 1, r + 2) == knight) ||
           (f <= 5 && r <= 6 && at(board, f + 2, r + 1) == knight) ||
           (f <= 5 && r >= 1 && at(board, f + 2, r - 1) == knight) ||
           (f <= 6 && r >= 2 && at(board, f + 1, r - 2) == knight) ||
           (f >= 1 && r >= 2 && at(board, f - 1, r - 2) == knight) ||
           (f >= 2 && r >= 1 && at(board, f - 2, r - 1) == knight) ||
           (f >= 2 && r <= 6 && at(board, f - 2, r + 1) == knight) ||
           (f >= 1 && r <= 5 && at(board, f - 1, r + 2) == knight);
}

bool enemy_king_beside(const Board& board, Square king, PieceCode enemy_king)
{
    const std::int32_t f = king.file;
    const std::int32_t r = king.rank;
    return (r <= 6 && at(board, f, r + 1) == enemy_king) ||
           (f <= 6 && r <= 6 && at(board, f + 1, r + 1) == enemy_king) ||
           (f <= 6 && at(board, f + 1, r) == enemy_king) ||
           (f <= 6 && r >= 1 && at(board, f + 1, r - 1) == enemy_king) ||
           (r >= 1 && at(board, f, r - 1) == enemy_king) ||
           (f >= 1 && r >= 1 && at(board, f - 1, r - 1) == enemy_king) ||
           (f >= 1 && at(board, f - 1, r) == enemy_king) ||
           (f >= 1 && r <= 6 && at(board, f - 1, r + 1) == enemy_king);
}

// Only the first enemy king in scan order counts. When none stands beside the own king, that
// one cannot either, which spares the whole-board scan in almost every position.
bool attacked_by_king(const Board& board, Square king, PieceCode enemy_king)
{
    if (!enemy_king_beside(board, king, enemy_king)) {
        return false;
    }
    Square other{};
    find_piece(board, enemy_king, other);
    const std::int32_t file_distance = other.file > king.file ? other.file - king.file : king.file - other.file;
    const std::int32_t rank_distance = other.rank > king.rank ? other.rank - king.rank : king.rank - other.rank;
    return file_distance <= 1 && rank_distance <= 1;
}

// Plays `move` on a copy and tells whether the mover's own king stands attacked afterwards.
bool leaves_king_attacked(const Board& board, const MoveNode& move)
{
    Board* copy = edition_make_move_copy(board, move);
    copy->side_to_move = copy->side_to_move == 0 ? 1 : 0;
    const bool attacked = side_to_move_in_check(*copy) != 0;
    release_board(copy);
    return attacked;
}

// The five attack tests on the king of the side to move standing on `king`.
bool king_attacked(const Board& board, Square king)
{
    const bool white = board.side_to_move != SIDE_BLACK;
    const PieceCode queen = white ? BLACK_QUEEN : WHITE_QUEEN;
    return attacked_along_lines(board, king, queen, white ? BLACK_ROOK : WHITE_ROOK) ||
           attacked_along_diagonals(board, king, queen, white ? BLACK_BISHOP : WHITE_BISHOP) ||
           attacked_by_pawn(board, king, white) || attacked_by_knight(board, king, white ? BLACK_KNIGHT : WHITE_KNIGHT) ||
           attacked_by_king(board, king, white ? BLACK_KING : WHITE_KING);
}

// The squares from which a pawn of the other side attacks a king of the given side on each
// square: a Black pawn one rank above a White king on ranks 1 to 6, a White pawn one rank below
// a Black king on ranks 3 to 8.
struct PawnAttackers {
    std::array<SquareSet, BOARD_SQUARES> of_white_king;
    std::array<SquareSet, BOARD_SQUARES> of_black_king;
};

constexpr PawnAttackers pawn_attackers()
{
    PawnAttackers attackers{};
    for (std::uint32_t square = 0; square < BOARD_SQUARES; ++square) {
        const std::uint32_t file = square / 8;
        const std::uint32_t rank = square % 8;
        for (const std::uint32_t side_file : {file - 1, file + 1}) {
            if (side_file > 7) {
                continue;
            }
            if (rank <= 5) {
                attackers.of_white_king[square] |= SquareSet{1} << square_index(side_file, rank + 1);
            }
            if (rank >= 2) {
                attackers.of_black_king[square] |= SquareSet{1} << square_index(side_file, rank - 1);
            }
        }
    }
    return attackers;
}

constexpr PawnAttackers PAWN_ATTACKERS = pawn_attackers();

// The first square of a non-empty set in scan order (a1, b1, ..., h1, a2, ...).
std::uint32_t first_in_scan_order(SquareSet squares)
{
    const auto bit = static_cast<std::uint32_t>(std::countr_zero(in_scan_order(squares)));
    return square_index(bit % 8, bit / 8);
}

// The made-position test of a move that changes no squares but its own two, answered from
// `maps`, the square sets of `board`, as the check test would answer it on the board after the
// move: the same king (the first in scan order, else a1), the same attackers.
bool leaves_king_attacked_on_maps(const Board& board, const MoveNode& move, const PieceMaps& maps)
{
    const bool white = board.side_to_move == SIDE_WHITE;
    const PieceCode king = white ? WHITE_KING : BLACK_KING;
    const PieceCode enemy_king = other_king(king);
    const SquareSet from_bit = SquareSet{1} << square_index(move.from.file, move.from.rank);
    const SquareSet to_bit = SquareSet{1} << square_index(move.to.file, move.to.rank);
    const SquareSet occupied = (maps.occupied & ~from_bit) | to_bit;
    // Every enemy piece on the destination is taken; the mover's own pieces keep their squares.
    const auto enemy = [&](PieceCode offset) { return maps.by_code[enemy_king + offset] & ~to_bit; };
    SquareSet kings = maps.by_code[king];
    if (move.piece == king) {
        kings = (kings & ~from_bit) | to_bit;
    }
    const std::uint32_t square = kings != 0 ? first_in_scan_order(kings) : 0;
    const SquareSet queens = enemy(1);
    if ((orthogonal_stops(square, occupied) & (queens | enemy(2))) != 0 ||
        (diagonal_stops(square, occupied) & (queens | enemy(3))) != 0 ||
        (knight_reach(square) & enemy(4)) != 0 ||
        ((white ? PAWN_ATTACKERS.of_white_king[square] : PAWN_ATTACKERS.of_black_king[square]) & enemy(5)) != 0) {
        return true;
    }
    // Only the first enemy king in scan order counts, and only when one stands beside the king.
    const SquareSet enemy_kings = enemy(0);
    if ((king_reach(square) & enemy_kings) == 0) {
        return false;
    }
    const std::uint32_t other = first_in_scan_order(enemy_kings);
    const std::uint32_t file_distance = other / 8 > square / 8 ? other / 8 - square / 8 : square / 8 - other / 8;
    const std::uint32_t rank_distance = other % 8 > square % 8 ? other % 8 - square % 8 : square % 8 - other % 8;
    return file_distance <= 1 && rank_distance <= 1;
}

}  // namespace

std::int32_t side_to_move_in_check(const Board& board)
{
    const bool white = board.side_to_move != SIDE_BLACK;
    Square king{0, 0};
    find_piece(board, white ? WHITE_KING : BLACK_KING, king);
    return king_attacked(board, king) ? 1 : 0;
}

void remove_illegal_moves(const Board& board, MoveList* list)
{
    while (*list != nullptr && leaves_king_attacked(board, **list)) {
        MoveNode* failed = *list;
        *list = failed->next;
        release_move_node(failed);
        if (*list != nullptr) {
            (*list)->prev = nullptr;
        }
    }
    if (*list == nullptr) {
        return;
    }
    MoveNode* anchor = *list;
    MoveNode* node = anchor->next;
    while (node != nullptr) {
        MoveNode* next = node->next;
        if (leaves_king_attacked(board, *node)) {
            anchor->next = next;
            if (next != nullptr) {
                next->prev = anchor;
            }
            release_move_node(node);
        } else {
            anchor = node;
        }
        node = next;
    }
}

bool has_legal_move(const Board& board, const MoveNode* list, const PieceMaps& maps)
{
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const bool attacked = moves_other_squares(*move) ? leaves_king_attacked(board, *move)
                                                         : leaves_king_attacked_on_maps(board, *move, maps);
        if (!attacked) {
            return true;
        }
    }
    return false;
}

bool has_legal_move(const Board& board, const MoveNode* list)
{
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (!leaves_king_attacked(board, *move)) {
            return true;
        }
    }
    return false;
}

std::int32_t is_legal_input_move(const Board& board, const MoveNode& move)
{
    MoveList list = edition_generate_moves(board);
    bool generated = false;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        if (moves_equal(node, &move)) {
            generated = true;
            break;
        }
    }
    free_move_list(&list);
    if (!generated) {
        return 0;
    }
    return leaves_king_attacked(board, move) ? 0 : 1;
}
