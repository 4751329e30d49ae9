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
