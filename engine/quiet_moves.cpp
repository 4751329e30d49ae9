/*
 * Finds the non-capturing, non-promoting moves of one piece as bit sets of squares and pushes them
 * onto a move list. quiet_targets reads only the piece maps, and push_quiet_moves turns such a set
 * into moves, so a caller can narrow the set in between. Castling stands apart because it depends
 * on rights and check tests, which need the board itself.
 */
#include "engine/quiet_moves.h"

#include "engine/legality.h"
#include "engine/move_push.h"

namespace {

constexpr std::uint32_t WHITE_PAWN_HOME_RANK = 1;
constexpr std::uint32_t KING_FILE = 4;
constexpr std::uint32_t BLACK_PAWN_HOME_RANK = 6;

bool is_empty(const PieceMaps& maps, std::uint32_t square) { return ((maps.occupied >> square) & 1) == 0; }

// A pawn moves quietly from the ranks between its home rank and the one before its last: a
// white pawn forward (index + 1), a black one back (index - 1).
SquareSet pawn_steps(const PieceMaps& maps, bool white, std::uint32_t from)
{
    // An index is file * 8 + rank. The rank limits below also keep both steps inside the file: a
    // white pawn on 33 (file 4, rank 1) may go to 34 and 35, a black one on 38 to 37 and 36.
    const std::uint32_t rank = from % 8;
    const bool steps = white ? rank >= WHITE_PAWN_HOME_RANK && rank <= 5 : rank >= 2 && rank <= BLACK_PAWN_HOME_RANK;
    if (!steps) {
        return 0;
    }
    const std::uint32_t ahead = white ? from + 1 : from - 1;
    // A blocked first square rules out the double step too.
    if (!is_empty(maps, ahead)) {
        return 0;
    }
    SquareSet targets = SquareSet{1} << ahead;
    const std::uint32_t two_ahead = white ? from + 2 : from - 2;
    if (rank == (white ? WHITE_PAWN_HOME_RANK : BLACK_PAWN_HOME_RANK) && is_empty(maps, two_ahead)) {
        targets |= SquareSet{1} << two_ahead;
    }
    return targets;
}

}  // namespace

SquareSet quiet_targets(const PieceMaps& maps, PieceCode piece, std::uint32_t from)
{
    const SquareSet empty = ~maps.occupied;
    switch (piece) {
    case WHITE_KING:
    case BLACK_KING: return king_reach(from) & empty;
    case WHITE_QUEEN:
    case BLACK_QUEEN: return (orthogonal_reach(from, maps.occupied) | diagonal_reach(from, maps.occupied)) & empty;
    case WHITE_ROOK:
    case BLACK_ROOK: return orthogonal_reach(from, maps.occupied) & empty;
    case WHITE_BISHOP:
    case BLACK_BISHOP: return diagonal_reach(from, maps.occupied) & empty;
    case WHITE_KNIGHT:
    case BLACK_KNIGHT: return knight_reach(from) & empty;
    case WHITE_PAWN: return pawn_steps(maps, true, from);
    case BLACK_PAWN: return pawn_steps(maps, false, from);
    default: return 0;
    }
}

void push_quiet_moves(MoveList& list, const Board& board, PieceCode piece, std::uint32_t from, SquareSet targets)
{
    while (targets != 0) {
        push_move(list, board, piece, from, pop_square(targets), EMPTY);
    }
}

void push_castling_moves(MoveList& list, const Board& board, PieceCode king, std::uint32_t from)
{
    const bool white = king == WHITE_KING;
    const std::uint32_t home = white ? 0 : 7;
    struct Castling {
        std::uint32_t right;
        std::uint32_t passed_file;
        std::uint32_t to_file;
        std::uint32_t far_file;  // the knight's file on the queen side, also to be empty
    };
    const Castling castlings[] = {
        {white ? board.castle_white_kingside : board.castle_black_kingside, 5, 6, 6},
        {white ? board.castle_white_queenside : board.castle_black_queenside, 3, 2, 1},
    };
    for (const Castling& castling : castlings) {
        // On the king side far_file repeats to_file, so the third test adds nothing there; on the
        // queen side it covers file 1, which the king does not cross.
        const bool between_empty = board.squares[square_index(castling.passed_file, home)] == EMPTY &&
                                   board.squares[square_index(castling.to_file, home)] == EMPTY &&
                                   board.squares[square_index(castling.far_file, home)] == EMPTY;
        // The check test stands last, so it runs only when the right and the empty squares allow
        // castling.
        if (castling.right == 0 || !between_empty || side_to_move_in_check(board) != 0) {
            continue;
        }
        // The king passes as the generation tests it: from the king's home square.
        Board passed = board;
        passed.squares[square_index(KING_FILE, home)] = EMPTY;
        passed.squares[square_index(castling.passed_file, home)] = king;
        // Only the passed square is tested here, not the one the king lands on.
        if (side_to_move_in_check(passed) == 0) {
            push_move(list, board, king, from, square_index(castling.to_file, home), EMPTY);
        }
    }
}
