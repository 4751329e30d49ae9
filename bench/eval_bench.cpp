// Evaluations per second over a fixed set of positions, each in the phase a think would give it.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/think.h"
#include "tests/support/fen.h"

namespace {

const char* const EVAL_BENCH_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr3r/ppp2ppp/2n1b3/2b1q3/4P3/2NB1N2/PPP2PPP/R1BQ1RK1 b - - 3 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/r4PPP/3R2K1 w - - 0 1",
    "8/8/3k4/8/8/8/1N6/KB6 b - - 0 1",
};

// A prepared position: its board, its evaluation state and the phase of a think on it.
struct PreparedPosition {
    Board board;
    EvalState state;
    GamePhase phase;
};

std::vector<PreparedPosition> prepare_positions()
{
    std::vector<PreparedPosition> positions;
    for (const char* fen : EVAL_BENCH_FENS) {
        Board board = board_from_fen(fen);
        eval_state = EvalState{};  // keep the lists of the positions already prepared
        prepare_eval_state(board);
        positions.push_back({board, eval_state, classify_game_phase(board)});
    }
    eval_state = EvalState{};
    return positions;
}

void release_positions(std::vector<PreparedPosition>& positions)
{
    for (PreparedPosition& position : positions) {
        eval_state = position.state;
        release_eval_state();
    }
}

// One evaluation per item; the state of the next position is installed once per batch so that
// the copy does not weigh on the figure.
void evaluate_position_mixed(benchmark::State& state)
{
    constexpr benchmark::IterationCount BATCH = 1000;
    std::vector<PreparedPosition> positions = prepare_positions();
    std::size_t next = 0;
    while (state.KeepRunningBatch(BATCH)) {
        const PreparedPosition& position = positions[next];
        next = (next + 1) % positions.size();
        eval_state = position.state;
        search_state.game_phase = position.phase;
        for (benchmark::IterationCount i = 0; i < BATCH; ++i) {
            benchmark::DoNotOptimize(evaluate_position(position.board));
        }
    }
    state.SetItemsProcessed(state.iterations());
    release_positions(positions);
}
BENCHMARK(evaluate_position_mixed);

}  // namespace
