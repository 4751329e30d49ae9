#include "engine/pawn_table.h"

#include "engine/edition.h"
#include "engine/eval_squares.h"

namespace {

constexpr std::int32_t CENTRE_PAWN_BONUS = 21;
constexpr std::int32_t NEAR_CENTRE_PAWN_BONUS = 15;
constexpr std::int32_t PAWN_CENTRALISATION_BASE = 6;
constexpr std::int32_t DOUBLED_PAWN_PENALTY = 10;
constexpr std::uint32_t FILE_COUNT = 8;
constexpr std::uint32_t BITS_PER_FILE = 8;
constexpr SquareSet FILE_COUNT_MASK = 0xff;

// 21 on a centre square, 15 next to it, fading to 0 in the corners.
constexpr SquareValues PAWN_CENTRALISATION = square_values([](std::uint32_t square) {
    const std::uint32_t distance = index_centre_distance(square);
    if (distance == 0) {
        return CENTRE_PAWN_BONUS;
    }
    if (distance == 1) {
        return NEAR_CENTRE_PAWN_BONUS;
    }
    return PAWN_CENTRALISATION_BASE - static_cast<std::int32_t>(distance);
});

// The square of a pawn's steps beyond its second rank, for each colour.
constexpr std::int32_t squared(std::int32_t value) { return value * value; }
constexpr SquareValues WHITE_PAWN_ADVANCEMENT = square_values([](std::uint32_t square) {
    return squared(static_cast<std::int32_t>(rank_of(square)) - 1);
});
constexpr SquareValues BLACK_PAWN_ADVANCEMENT = square_values([](std::uint32_t square) {
    constexpr std::int32_t LAST_RANK = 7;
    return squared(LAST_RANK - static_cast<std::int32_t>(rank_of(square)) - 1);
});

// Centralisation and advancement of one side's pawns, in one walk over them.
struct Placement {
    std::int32_t centralisation;
    std::int32_t advancement;
};

Placement placement(SquareSet pawns, const SquareValues& advancement)
{
    Placement sums{0, 0};
    while (pawns != 0) {
        const std::uint32_t square = pop_square(pawns);
        sums.centralisation += PAWN_CENTRALISATION[square];
        sums.advancement += advancement[square];
    }
    return sums;
}

// Doubled and isolated pawns of one side, whose pawns fill `files`.
std::int32_t structure_cost(SquareSet pawns, SquareSet files)
{
    // n pawns on one file cost n - 1 steps of doubling: all pawns less the files they stand on.
    const std::int32_t doubled = square_count(pawns) - square_count(files & FILE_BASES);
    const SquareSet neighbour_files = (files << BITS_PER_FILE) | (files >> BITS_PER_FILE);
    const std::int32_t isolated = square_count(pawns & ~neighbour_files);
    return DOUBLED_PAWN_PENALTY * doubled + ISOLATED_PAWN_PENALTY * isolated;
}

void store_file_counts(SquareSet pawns, std::uint16_t (&per_file)[FILE_COUNT])
{
    const SquareSet counts = file_counts(pawns);
    for (std::uint32_t file = 0; file < FILE_COUNT; ++file) {
        per_file[file] = static_cast<std::uint16_t>((counts >> (BITS_PER_FILE * file)) & FILE_COUNT_MASK);
    }
}

constexpr std::uint32_t TABLE_BITS = 10;
constexpr SquareSet HASH_FACTOR = 0x9e3779b97f4a7c15ULL;

// Zeroed entries stand for the pair of empty sets, whose terms are all zero.
PawnTerms pawn_table[1U << TABLE_BITS];

std::uint32_t slot_of(SquareSet white_pawns, SquareSet black_pawns)
{
    return static_cast<std::uint32_t>(((white_pawns ^ (black_pawns >> 1)) * HASH_FACTOR) >> (64 - TABLE_BITS));
}

PawnTerms work_out_pawn_terms(SquareSet white_pawns, SquareSet black_pawns)
{
    PawnTerms terms{};
    terms.white_pawns = white_pawns;
    terms.black_pawns = black_pawns;
    store_file_counts(white_pawns, terms.white_pawns_per_file);
    store_file_counts(black_pawns, terms.black_pawns_per_file);
    terms.white_pawn_files = file_fill(white_pawns);
    terms.black_pawn_files = file_fill(black_pawns);
    terms.structure =
        structure_cost(black_pawns, terms.black_pawn_files) - structure_cost(white_pawns, terms.white_pawn_files);
    const Placement white = placement(white_pawns, WHITE_PAWN_ADVANCEMENT);
    const Placement black = placement(black_pawns, BLACK_PAWN_ADVANCEMENT);
    terms.centralisation = white.centralisation - black.centralisation;
    terms.advancement = white.advancement - black.advancement;
    return terms;
}

}  // namespace

const PawnTerms& pawn_terms(SquareSet white_pawns, SquareSet black_pawns)
{
    PawnTerms& entry = pawn_table[slot_of(white_pawns, black_pawns)];
    if (entry.white_pawns != white_pawns || entry.black_pawns != black_pawns) {
        entry = work_out_pawn_terms(white_pawns, black_pawns);
    }
    return entry;
}
