// Move generation, copy-make and the legality filter together, proven by leaf counts of
// well-known positions.

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/fen.h"
#include "tests/support/perft.h"

namespace {

TEST(Perft, LeafCountsMatchKnownFigures)
{
    for (const PerftPosition& position : PERFT_POSITIONS) {
        EXPECT_EQ(perft(board_from_fen(position.fen), position.depth), position.leaves)
            << position.name << " to depth " << position.depth;
    }
}

TEST(Perft, ShallowDepthsOfInitialPosition)
{
    const Board start = board_from_fen(START_FEN);
    constexpr std::uint64_t LEAVES[] = {1, 20, 400, 8'902, 197'281};
    for (std::uint32_t depth = 0; depth < 5; ++depth) {
        EXPECT_EQ(perft(start, depth), LEAVES[depth]) << "depth " << depth;
    }
}

}  // namespace
