#pragma once
// The moves of one piece that neither capture nor promote, found from the square sets.

#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/piece_maps.h"

// The squares that the own piece `piece` on `from` moves to without capturing or promoting, as
// the move generation gives them: the empty squares a king, knight or slider reaches, a pawn's
// step ahead and its double step from its home rank, short of the last rank. Castling is not
// among them.
SquareSet quiet_targets(const PieceMaps& maps, PieceCode piece, std::uint32_t from);

// Pushes the move of `piece` from `from` to each square of `targets` at the head of `list`.
void push_quiet_moves(MoveList& list, const Board& board, PieceCode piece, std::uint32_t from, SquareSet targets);

// Pushes the castling moves of the king `king` on `from` at the head of `list`, as the move
// generation gives them: for each castling right of its side whose squares between are empty,
// when the side is not in check and would not be with its king on the square passed.
void push_castling_moves(MoveList& list, const Board& board, PieceCode king, std::uint32_t from);
