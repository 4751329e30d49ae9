#pragma once
// One move node pushed at the head of a list from square indices: the generators that work
// from square sets share it. The destination's content at the push is the move's `captured`;
// the squares' files and ranks come from the list builder's table.

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/board.h"
#include "engine/engine_state.h"
#include "engine/move.h"
#include "engine/move_builder.h"
#include "engine/record_pool.h"

inline void link_move(MoveNode* node, MoveList& list, PieceCode piece, std::uint32_t from, std::uint32_t to,
                      PieceCode promotion, PieceCode captured)
{
    node->piece = piece;
    std::memcpy(&node->from, &move_builder_detail::FILE_RANKS[from], sizeof(move_builder_detail::FileRank));
    std::memcpy(&node->to, &move_builder_detail::FILE_RANKS[to], sizeof(move_builder_detail::FileRank));
    node->captured = captured;
    node->promotion = promotion;
    node->en_passant = 0;
    node->prev = nullptr;
    node->next = list;
    if (list != nullptr) {
        list->prev = node;
    }
    list = node;
}

// The move on a node of a pool that had none free: kept out of push_move, whose path through
// a free record then calls nothing and saves no registers.
void push_move_on_new_node(MoveList& list, PieceCode piece, std::uint32_t from, std::uint32_t to, PieceCode promotion,
                           PieceCode captured);

// The move with `captured` as the content of its destination.
inline void push_move_taking(MoveList& list, PieceCode piece, std::uint32_t from, std::uint32_t to,
                             PieceCode promotion, PieceCode captured)
{
    void* const record = take_free_record(move_node_pool);
    if (record == nullptr) {
        push_move_on_new_node(list, piece, from, to, promotion, captured);
        return;
    }
    link_move(new (record) MoveNode, list, piece, from, to, promotion, captured);
}

inline void push_move(MoveList& list, const Board& board, PieceCode piece, std::uint32_t from, std::uint32_t to,
                      PieceCode promotion)
{
    push_move_taking(list, piece, from, to, promotion, board.squares[to]);
}
