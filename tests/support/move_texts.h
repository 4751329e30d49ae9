#pragma once
// Move lists as texts, and moves built from texts, for readable test expectations.

#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/move.h"

// The coordinate text of every node from the head along `next` (e2e4, e7e8Q).
std::vector<std::string> list_texts(const MoveNode* list);

// The same texts in generation order (from the tail back to the head).
std::vector<std::string> generation_order(const MoveNode* list);

// True when every node's `prev` points at the node before it and the head's `prev` is null.
bool links_consistent(const MoveNode* list);

// A move as the generator would build it on `board` from its coordinate text (e2e4, b7c8n):
// the piece on the from-square, the destination's content as `captured`, the promotion letter
// in the mover's colour, and a pawn's diagonal step onto an empty square as en passant.
MoveNode move_on(const Board& board, std::string_view text);
