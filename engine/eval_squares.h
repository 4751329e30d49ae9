#pragma once
// The evaluation's square arithmetic on board indices (file * 8 + rank): distances, the
// per-square values of the placement terms, and file masks of square sets.

#include <array>
#include <cstdint>

#include "engine/piece_maps.h"

constexpr std::uint32_t file_of(std::uint32_t square) { return square / 8; }
constexpr std::uint32_t rank_of(std::uint32_t square) { return square % 8; }

// Steps from the two centre lines of one axis (d and e, or 4 and 5): 0 to 3.
constexpr std::uint32_t axis_centre_distance(std::uint32_t coordinate)
{
    constexpr std::uint32_t CENTRE_LOW = 3;
    constexpr std::uint32_t CENTRE_HIGH = 4;
    return coordinate < CENTRE_HIGH ? CENTRE_LOW - coordinate : coordinate - CENTRE_HIGH;
}

// 0 on d4, d5, e4, e5; 6 in the corners.
constexpr std::uint32_t index_centre_distance(std::uint32_t square)
{
    return axis_centre_distance(file_of(square)) + axis_centre_distance(rank_of(square));
}

constexpr std::uint32_t axis_distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

// Steps along files plus steps along ranks, 0 to 14.
constexpr std::uint32_t index_distance(std::uint32_t a, std::uint32_t b)
{
    return axis_distance(file_of(a), file_of(b)) + axis_distance(rank_of(a), rank_of(b));
}

// index_distance of every pair of squares.
using SquareDistances = std::array<std::array<std::uint8_t, 64>, 64>;

constexpr SquareDistances square_distances()
{
    SquareDistances table{};
    for (std::uint32_t a = 0; a < 64; ++a) {
        for (std::uint32_t b = 0; b < 64; ++b) {
            table[a][b] = static_cast<std::uint8_t>(index_distance(a, b));
        }
    }
    return table;
}

inline constexpr SquareDistances SQUARE_DISTANCES = square_distances();

using SquareValues = std::array<std::int16_t, 64>;

// A table of `value(square)` over the board.
template <typename Value>
constexpr SquareValues square_values(Value value)
{
    SquareValues table{};
    for (std::uint32_t square = 0; square < 64; ++square) {
        table[square] = static_cast<std::int16_t>(value(square));
    }
    return table;
}

// The sum of `table` over the squares of `set`.
inline std::int32_t table_sum(SquareSet set, const SquareValues& table)
{
    std::int32_t sum = 0;
    while (set != 0) {
        sum += table[pop_square(set)];
    }
    return sum;
}

// The number of squares in a set known to hold only a few.
inline std::int32_t sparse_count(SquareSet set)
{
    std::int32_t count = 0;
    for (; set != 0; set &= set - 1) {
        ++count;
    }
    return count;
}

// The first rank of every file: bit 0 of each file's byte.
constexpr SquareSet FILE_BASES = 0x0101010101010101ULL;

// Every square of each file that holds a square of `set`.
constexpr SquareSet file_fill(SquareSet set)
{
    // Folding a file's byte onto its lowest bit: the bits that spill into the file below land
    // above its lowest bit, which is the only one kept.
    set |= set >> 4;
    set |= set >> 2;
    set |= set >> 1;
    return (set & FILE_BASES) * 0xff;
}

// The number of squares of `set` on each file, in that file's byte.
constexpr SquareSet file_counts(SquareSet set)
{
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    return (set + (set >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
}
