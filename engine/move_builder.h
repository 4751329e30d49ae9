#pragma once
// The list a generation builds, held by the generator itself rather than in the generator
// context, with the destinations and captures it gathers on the way, and the piece codes of one
// side as constants.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/board.h"
#include "engine/engine_state.h"
#include "engine/move.h"
#include "engine/record_pool.h"

struct ListBuilder {
    MoveNode* head;
    std::uint64_t targets;  // bit file * 8 + rank of every destination pushed
    std::uint32_t count;    // moves pushed
    PieceCode gains;        // not 0 once a move captures or promotes
};

// Starts building on the list whose first node is `head` (null for a new list).
inline void start_list(ListBuilder& list, MoveNode* head)
{
    list.head = head;
    list.targets = 0;
    list.count = 0;
    list.gains = EMPTY;
}

// The finished list, its head's `prev` null.
inline MoveNode* finish_list(ListBuilder& list)
{
    if (list.head != nullptr) {
        list.head->prev = nullptr;
    }
    return list.head;
}

template <bool White>
struct SideCodes {
    static constexpr PieceCode king = White ? WHITE_KING : BLACK_KING;
    static constexpr PieceCode queen = king + 1;
    static constexpr PieceCode rook = king + 2;
    static constexpr PieceCode bishop = king + 3;
    static constexpr PieceCode knight = king + 4;
    static constexpr PieceCode pawn = king + 5;
    static constexpr PieceCode enemy_king = other_king(king);

    static constexpr bool own(PieceCode code) { return is_side_piece(code, king); }
    static constexpr bool enemy(PieceCode code) { return is_side_piece(code, enemy_king); }
};

namespace move_builder_detail {

// Each square's file and rank as the first two words of a SquareNode hold them.
struct FileRank {
    std::uint32_t file;
    std::uint32_t rank;
};

constexpr std::array<FileRank, BOARD_SQUARES> file_ranks()
{
    std::array<FileRank, BOARD_SQUARES> table{};
    for (std::uint32_t square = 0; square < BOARD_SQUARES; ++square) {
        table[square] = {square / 8, square % 8};
    }
    return table;
}

inline constexpr auto FILE_RANKS = file_ranks();

// The node's `prev` is left for the next push or finish_list to write.
inline MoveNode* link_move(MoveNode* node, ListBuilder& list, PieceCode piece, std::uint32_t from, std::uint32_t to,
                           PieceCode captured)
{
    static_assert(offsetof(SquareNode, rank) == offsetof(SquareNode, file) + sizeof(std::uint32_t));
    node->piece = piece;
    std::memcpy(&node->from, &FILE_RANKS[from], sizeof(FileRank));
    std::memcpy(&node->to, &FILE_RANKS[to], sizeof(FileRank));
    node->captured = captured;
    node->promotion = EMPTY;
    node->en_passant = 0;
    node->next = list.head;
    if (list.head != nullptr) {
        list.head->prev = node;
    }
    list.head = node;
    list.targets |= std::uint64_t{1} << to;
    list.gains |= captured;
    ++list.count;
    return node;
}

// A pool with no free record: kept out of push_move, whose path through a free record then
// calls nothing and saves no registers.
[[gnu::noinline]] inline MoveNode* push_on_new_node(ListBuilder& list, PieceCode piece, std::uint32_t from,
                                                    std::uint32_t to, PieceCode captured)
{
    return link_move(allocate_move_node(), list, piece, from, to, captured);
}

}  // namespace move_builder_detail

// Pushes the move from square `from` to square `to` (board indices) at the head of the list,
// with `captured` as the destination's content; returns the new node.
inline MoveNode* push_move(ListBuilder& list, PieceCode piece, std::uint32_t from, std::uint32_t to,
                           PieceCode captured)
{
    void* const record = take_free_record(move_node_pool);
    if (record == nullptr) {
        return move_builder_detail::push_on_new_node(list, piece, from, to, captured);
    }
    return move_builder_detail::link_move(new (record) MoveNode, list, piece, from, to, captured);
}

// The moves of a rook, bishop or queen on `from` along its four file and rank rays (N, E, S,
// W) or its four diagonals (NE, SE, SW, NW), nearest square first, every move carrying
// `slider`. A capture generation passes over empty squares without a move.
template <bool White, bool CapturesOnly>
void push_orthogonal_slides(const Board& board, std::uint32_t from, PieceCode slider, ListBuilder& list);
template <bool White, bool CapturesOnly>
void push_diagonal_slides(const Board& board, std::uint32_t from, PieceCode slider, ListBuilder& list);
