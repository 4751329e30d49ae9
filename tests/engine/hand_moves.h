#pragma once
// Moves and move lists built by hand, and their texts, for tests of list operations.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/move.h"
#include "engine/search_types.h"

// A move named by its coordinates ("e2e4"); the promotion letter comes from `promotion`.
inline MoveNode move_of(std::string_view squares, PieceCode piece, PieceCode captured = EMPTY, PieceCode promotion = EMPTY,
                        std::uint32_t en_passant = 0)
{
    MoveNode move{};
    move.piece = piece;
    move.from.file = static_cast<std::uint32_t>(squares[0] - 'a');
    move.from.rank = static_cast<std::uint32_t>(squares[1] - '1');
    move.to.file = static_cast<std::uint32_t>(squares[2] - 'a');
    move.to.rank = static_cast<std::uint32_t>(squares[3] - '1');
    move.captured = captured;
    move.promotion = promotion;
    move.en_passant = en_passant;
    return move;
}

// Heap copies of the moves linked in the given order, the first at the head.
inline MoveList list_of(const std::vector<MoveNode>& moves)
{
    MoveList head = nullptr;
    MoveNode* last = nullptr;
    for (const MoveNode& move : moves) {
        MoveNode* node = copy_move_node(move);
        node->prev = last;
        if (last != nullptr) {
            last->next = node;
        } else {
            head = node;
        }
        last = node;
    }
    return head;
}

inline std::string text_of(const MoveNode& move)
{
    char text[PV_MOVE_TEXT + 2] = {};
    move_text(move, text);
    return text;
}

// The move texts from the head; fails the test when a `prev` link disagrees with the walk.
inline std::vector<std::string> texts_of(const MoveNode* list)
{
    std::vector<std::string> texts;
    const MoveNode* previous = nullptr;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, previous) << "broken back link at " << text_of(*node);
        texts.push_back(text_of(*node));
        previous = node;
    }
    return texts;
}

inline std::vector<std::string> texts_of(const std::vector<MoveNode>& moves)
{
    std::vector<std::string> texts;
    for (const MoveNode& move : moves) {
        texts.push_back(text_of(move));
    }
    return texts;
}

// Frees the list it holds when the test ends, whatever the path.
struct OwnedList {
    MoveList head = nullptr;
    explicit OwnedList(const std::vector<MoveNode>& moves) : head(list_of(moves)) {}
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList() { free_move_list(&head); }
};
