// Search speed: nodes per second and the time of a whole think to a fixed depth ("sd"), on
// middlegame and endgame positions.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/engine_state.h"
#include "engine/leaf_cache.h"
#include "engine/node_cache.h"
#include "engine/ordering.h"
#include "engine/think.h"
#include "tests/support/fen.h"

namespace {

struct SearchPosition {
    std::string_view fen;
    std::int32_t depth;
};

constexpr SearchPosition SEARCH_POSITIONS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P3BPPP/R1BQ1RK1 w - - 0 9", 5},
    {"r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPPQ1PPP/R3KB1R w KQkq - 0 8", 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
    {"8/5pk1/6p1/3R4/5P2/r5PK/8/8 b - - 0 1", 7},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7},
    {"8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1", 10},
    {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 6},
};

// The post lines of the thinks go to /dev/null while a benchmark runs, so that the table
// stays readable.
class QuietOutput {
public:
    QuietOutput()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null_device = open("/dev/null", O_WRONLY);
        dup2(null_device, STDOUT_FILENO);
        close(null_device);
    }
    ~QuietOutput()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int saved_;
};

// Every think starts as the first of a run: no killers, no lines carried over, no leaf values
// or node results kept from an earlier think.
void reset_search(std::int32_t depth)
{
    forget_leaf_values();
    forget_node_results();
    free_killer_list(search_state.white_killers);
    free_killer_list(search_state.black_killers);
    search_state = SearchState{};
    search_state.fixed_depth = depth;
    search_state.time_budget = 1000000;
}

void think_bench(benchmark::State& state, std::size_t index)
{
    const SearchPosition& position = SEARCH_POSITIONS[index];
    Board board = board_from_fen(position.fen);
    std::uint64_t nodes = 0;
    {
        QuietOutput quiet;
        for (auto _ : state) {
            reset_search(position.depth);
            benchmark::DoNotOptimize(think(board));
            nodes = search_state.node_count;
        }
    }
    reset_search(0);
    state.counters["sd"] = position.depth;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(think_bench, opening_start, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, middlegame_queens_gambit, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, middlegame_sicilian, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, middlegame_tactical, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, endgame_rook, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, endgame_rook_pawns, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, endgame_king_pawn, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(think_bench, endgame_queen_mate, 7)->Unit(benchmark::kMillisecond);
