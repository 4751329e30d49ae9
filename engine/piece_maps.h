#pragma once
// Square sets of a board and the squares each piece attacks, as 64-bit words: bit
// file * 8 + rank stands for one square (the board's own index).

#include <bit>
#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"

using SquareSet = std::uint64_t;

struct PieceMaps {
    SquareSet occupied;
    SquareSet by_code[BLACK_PAWN + 1];  // the squares holding each piece code; [EMPTY] stays 0
};

// The square sets of `board`.
PieceMaps piece_maps(const Board& board);

// The set of PieceMaps::by_code a square holding `code` is sorted into: a code that is no
// piece's goes to the empty code's set.
constexpr std::uint32_t code_set_of(PieceCode code) { return code <= BLACK_PAWN ? code : EMPTY; }

// True when the square sets after `move` follow from the move's own two squares: a king's
// two-file step (castling brings a rook along), en passant (it empties a third square) and a
// move that lands where it starts or places nothing are built afresh instead.
inline bool maps_follow_move(const MoveNode& move)
{
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);
    const PieceCode placed = move.promotion != EMPTY ? move.promotion : move.piece;
    // `step` is 0 or 32 exactly for a two-file step.
    const std::uint32_t step = to + 16 - from;
    const bool castles = (move.piece == WHITE_KING || move.piece == BLACK_KING) && (step & ~32U) == 0;
    return move.en_passant == 0 && !castles && from != to && placed != EMPTY;
}

// Turns `maps`, the square sets of `board`, into those after `move`, one that maps_follow_move
// allows.
inline void play_plain_move_on_maps(PieceMaps& maps, const Board& board, const MoveNode& move)
{
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);
    const PieceCode placed = move.promotion != EMPTY ? move.promotion : move.piece;
    // An empty square is in no set, so clearing its bit from the empty code's set changes nothing.
    const SquareSet from_bit = SquareSet{1} << from;
    const SquareSet to_bit = SquareSet{1} << to;
    maps.by_code[code_set_of(board.squares[from])] &= ~from_bit;
    maps.by_code[code_set_of(board.squares[to])] &= ~to_bit;
    maps.by_code[code_set_of(placed)] |= to_bit;
    maps.occupied = (maps.occupied & ~from_bit) | to_bit;
}

// The same for any move: false, with `maps` left as they were, for a move whose sets need the
// board after it.
inline bool play_on_maps_by_squares(PieceMaps& maps, const Board& board, const MoveNode& move)
{
    if (!maps_follow_move(move)) {
        return false;
    }
    play_plain_move_on_maps(maps, board, move);
    return true;
}

// Turns `maps`, the square sets of `board`, into those of `child`, the board that `move` played
// on `board` gave. Kept in its callers, the nodes of both searches, without a call.
inline void play_on_maps(PieceMaps& maps, const Board& board, const MoveNode& move, const Board& child)
{
    if (maps_follow_move(move)) {
        play_plain_move_on_maps(maps, board, move);
    } else {
        maps = piece_maps(child);
    }
}

// The six pieces of the side whose king is `side_king`.
SquareSet side_squares(const PieceMaps& maps, PieceCode side_king);

// The squares each kind of piece could capture on from `square`, whatever stands there: the
// diagonal steps of a pawn (none from its first or last rank), the steps of a knight or king
// (castling aside), the rays of a slider up to and including the first occupied square.
SquareSet king_reach(std::uint32_t square);
SquareSet knight_reach(std::uint32_t square);
SquareSet pawn_reach(PieceCode pawn, std::uint32_t square);
SquareSet orthogonal_reach(std::uint32_t square, SquareSet occupied);
SquareSet diagonal_reach(std::uint32_t square, SquareSet occupied);
// Every square of the diagonals through `square` (itself aside), whatever stands on them.
SquareSet diagonal_lines(std::uint32_t square);
// Every square of the file and rank through `square` (itself aside).
SquareSet orthogonal_lines(std::uint32_t square);

// The first occupied square of each ray from `square`: of the reach, the squares a slider
// could capture on.
SquareSet orthogonal_stops(std::uint32_t square, SquareSet occupied);
SquareSet diagonal_stops(std::uint32_t square, SquareSet occupied);

// True when some piece of the side whose king is `side_king` could capture on one of
// `targets`, occupied squares: the same answer as a capture generation of that side that holds
// a move onto one.
bool side_reaches(const PieceMaps& maps, PieceCode side_king, SquareSet targets);

// The number of squares in a set, counted in the word: without a population-count instruction
// in the target's base set the library call costs more than this.
constexpr std::int32_t square_count(SquareSet set)
{
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<std::int32_t>((set * 0x0101010101010101ULL) >> 56);
}

// Removes the lowest square of a non-empty set and returns its index.
inline std::uint32_t pop_square(SquareSet& set)
{
    const auto square = static_cast<std::uint32_t>(std::countr_zero(set));
    set &= set - 1;
    return square;
}
