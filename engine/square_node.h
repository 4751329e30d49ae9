#pragma once
// A square as a list node: piece lists of the evaluation state, king squares and the two
// squares of a move (where the links play no part).

#include <cstdint>

struct SquareNode {
    std::uint32_t file;
    std::uint32_t rank;
    SquareNode* next;
    SquareNode* prev;
};
// The record layout of the engine's stated platform, 32-bit x86.
static_assert(sizeof(void*) != 4 || sizeof(SquareNode) == 16, "a square node is 16 bytes on 32-bit x86");

// 1 when both are given and file and rank agree, else 0.
std::int32_t squares_equal(const SquareNode* a, const SquareNode* b);
