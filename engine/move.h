#pragma once
// The move record and the doubly linked move list.

#include <cstdint>

#include "engine/board.h"
#include "engine/square_node.h"

struct MoveNode {
    PieceCode piece;  // the moving piece; for a promotion the pawn
    SquareNode from;
    SquareNode to;
    PieceCode captured;    // destination content at generation; the taken pawn for en passant
    PieceCode promotion;   // 0 for none
    std::uint32_t en_passant;
    MoveNode* prev;
    MoveNode* next;
};
// The record layout of the engine's stated platform, 32-bit x86.
static_assert(sizeof(void*) != 4 || sizeof(MoveNode) == 56, "a move node is 56 bytes on 32-bit x86");

// Pointer to the first node; null is the empty list.
using MoveList = MoveNode*;

// Releases every node from the head along `next` and sets the variable to null.
// A null address does nothing.
void free_move_list(MoveList* list);

// Number of nodes from the head along `next`.
std::uint32_t count_moves(const MoveNode* list);

// Same piece, squares, capture, promotion and en-passant flag; false when either is null.
bool moves_equal(const MoveNode* a, const MoveNode* b);

// True when the move takes a king.
inline bool captures_king(const MoveNode& move) { return is_king(move.captured); }

// Relinks *cursor directly behind `anchor` and leaves *cursor on the node's former
// predecessor, so a walk along `next` continues with the node that followed it.
// The node must not be the list head and the anchor must be another node of the list.
void move_node_after(MoveNode* anchor, MoveNode** cursor);

// A new node from the move-node pool with its fields unset; never null.
MoveNode* allocate_move_node();

// Releases one node made by allocate_move_node or copy_move_node; null does nothing.
void release_move_node(MoveNode* node);

// A heap copy of every field of `move` but the links (which are null).
MoveNode* copy_move_node(const MoveNode& move);

// Coordinate text of a move: e2e4, with the promotion letter appended (e7e8Q, d2d1n).
// Fills all 6 bytes of `text`: unused ones are NUL.
void move_text(const MoveNode& move, char* text);
