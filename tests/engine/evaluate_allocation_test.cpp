// evaluate_position runs at every leaf of the search: it must not touch the heap.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "tests/support/fen.h"
#include "tests/support/live_blocks.h"

namespace {

// prepare_eval_state does its allocating before the measured stretch, so only blocks made by
// evaluate_position itself are counted, once for each phase on the same prepared position.
TEST(EvaluateAllocationTest, EvaluatingAPositionAllocatesNothingInAnyPhase)
{
    const char* const fens[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/8/3k4/8/8/8/1N6/KB6 w - - 0 1",
    };
    for (const char* fen : fens) {
        Board board = board_from_fen(fen);
        const std::int64_t before_prepare = blocks_made();
        prepare_eval_state(board);
        // A counter that stood still would make the zero expected below meaningless, so preparing
        // the state has to raise it first.
        ASSERT_GT(blocks_made(), before_prepare) << "the count must see the engine's own allocations";
        for (const GamePhase phase : {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDGAME, PHASE_LATE_ENDGAME,
                                      PHASE_MATING}) {
            search_state.game_phase = phase;
            const std::int64_t before = blocks_made();
            const std::int32_t score = evaluate_position(board);
            // The difference is taken before EXPECT_EQ runs, so nothing the assertion or its
            // message allocates can enter the count.
            const std::int64_t made = blocks_made() - before;
            EXPECT_EQ(made, 0) << fen << ", phase " << phase << ", score " << score;
        }
        release_eval_state();
    }
}

}  // namespace
