#pragma once
// The squares of a board that pass a test, found two at a time: two neighbouring squares are
// the halves of one 64-bit word, and the test sets a half's top bit (bit 31 or 63) for each
// square that passes. A code is at most 12, so arithmetic on one half never carries into the
// other. The answer has bit file * 8 + rank for every square that passed.

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/board.h"

namespace square_pairs_detail {

// Spreads the low 32 bits of `x` to the even bits.
constexpr std::uint64_t spread_to_even_bits(std::uint64_t x)
{
    x &= 0x00000000ffffffffULL;
    x = (x | x << 16) & 0x0000ffff0000ffffULL;
    x = (x | x << 8) & 0x00ff00ff00ff00ffULL;
    x = (x | x << 4) & 0x0f0f0f0f0f0f0f0fULL;
    x = (x | x << 2) & 0x3333333333333333ULL;
    x = (x | x << 1) & 0x5555555555555555ULL;
    return x;
}

}  // namespace square_pairs_detail

// The top bit of each half of a word.
constexpr std::uint64_t PAIR_TOPS = 0x8000000080000000ULL;

// The word of `test(pair of squares)` for every pair: pair p leaves its first square's bit on
// bit p and its second's on bit 32 + p; those are then interleaved into square order.
template <typename PairTest>
inline std::uint64_t squares_passing(const Board& board, PairTest test)
{
    constexpr bool low_first = std::endian::native == std::endian::little;
    std::uint64_t by_pair = 0;
#pragma GCC unroll 32
    for (std::uint32_t pair = 0; pair < BOARD_SQUARES / 2; ++pair) {
        std::uint64_t squares = 0;
        std::memcpy(&squares, &board.squares[2 * pair], sizeof squares);
        by_pair |= ((test(squares) & PAIR_TOPS) >> 31) << pair;
    }
    const std::uint64_t first = low_first ? by_pair : by_pair >> 32;
    const std::uint64_t second = low_first ? by_pair >> 32 : by_pair;
    return square_pairs_detail::spread_to_even_bits(first) | square_pairs_detail::spread_to_even_bits(second) << 1;
}
