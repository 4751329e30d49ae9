// Perft speed: leaf positions per second of generation, copy-make and the legality filter.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "tests/support/fen.h"
#include "tests/support/perft.h"

namespace {

// Times perft from one table position, whose depth and expected leaf count come from the same
// entry.
void perft_bench(benchmark::State& state, std::size_t index)
{
    const PerftPosition& position = PERFT_POSITIONS[index];
    const Board board = board_from_fen(position.fen);
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(board, position.depth);
        benchmark::DoNotOptimize(leaves);
    }
    // The count is checked after the loop, outside the timing; a mismatch marks the run as an
    // error, so a fast but wrong generator yields no figure.
    if (leaves != position.leaves) {
        state.SkipWithError(("wrong leaf count " + std::to_string(leaves)).c_str());
    }
    state.counters["depth"] = position.depth;
    state.counters["leaves"] = static_cast<double>(leaves);
    // The library multiplies the value by the iterations and divides by the time: 1000 leaves over
    // 10 iterations in 2 seconds give 5000 per second.
    state.counters["leaves_per_second"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// The last argument indexes PERFT_POSITIONS, so reordering that table would put these names on
// other positions.
BENCHMARK_CAPTURE(perft_bench, initial, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_bench, castling_pins, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_bench, rank_en_passant, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_bench, promotions_checks, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perft_bench, capture_promotion, 4)->Unit(benchmark::kMillisecond);
