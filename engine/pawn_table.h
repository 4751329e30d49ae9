#pragma once
// The evaluation's pawn terms for one pair of pawn sets. They follow from the two sets alone,
// so a small table keyed on both keeps them, and only a pair not met before in its slot is
// worked out.

#include <cstdint>

#include "engine/piece_maps.h"

struct PawnTerms {
    SquareSet white_pawns;
    SquareSet black_pawns;
    std::uint16_t white_pawns_per_file[8];
    std::uint16_t black_pawns_per_file[8];
    SquareSet white_pawn_files;  // every square of the files that hold a White pawn
    SquareSet black_pawn_files;
    std::int32_t structure;       // doubled and isolated pawns, from White's view
    std::int32_t centralisation;  // pawns near the centre, from White's view
    std::int32_t advancement;     // squared steps beyond the second rank, from White's view
};

// The pawn terms of the two pawn sets, from the table; the reference holds until the next call.
const PawnTerms& pawn_terms(SquareSet white_pawns, SquareSet black_pawns);

// The same for the pawn sets of `maps`.
inline const PawnTerms& pawn_terms(const PieceMaps& maps)
{
    return pawn_terms(maps.by_code[WHITE_PAWN], maps.by_code[BLACK_PAWN]);
}
