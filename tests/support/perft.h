#pragma once
// Leaf counts of the legal move tree, built from the linked edition's generation and copy-make
// (so one table of known counts proves every edition), and the positions with known counts that
// the tests and the benchmark share.

#include <cstdint>
#include <string_view>

#include "engine/board.h"

// Number of positions reached after exactly `depth` legal moves from `board` (1 at depth 0).
// Everything it generates or copies is released before it returns.
std::uint64_t perft(const Board& board, std::uint32_t depth);

struct PerftPosition {
    std::string_view name;
    std::string_view fen;
    std::uint32_t depth;
    std::uint64_t leaves;
};

// Castling through and out of check, en passant with a discovered check along the rank,
// promotions with and without capture, and castling rights of one side only.
inline constexpr PerftPosition PERFT_POSITIONS[] = {
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4'865'609},
    {"castling_pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4'085'603},
    {"rank_en_passant", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674'624},
    {"promotions_checks", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422'333},
    {"capture_promotion", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2'103'487},
};
