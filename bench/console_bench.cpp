// kestrova-console's time per move: one console_think (a depth-2 search centring the window of
// the depth-3 search) on an opening, a middlegame and an endgame position. A person waits for
// each of these; the middlegame row is the one to keep small.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "console/console_search.h"
#include "engine/engine_state.h"
#include "engine/ordering.h"
#include "tests/support/fen.h"

namespace {

struct ThinkPosition {
    std::string_view name;
    std::string_view fen;
};

constexpr ThinkPosition THINK_POSITIONS[] = {
    {"opening", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
    {"middlegame", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P3BPPP/R1BQ1RK1 w - - 0 9"},
    {"endgame", "8/5pk1/6p1/3R4/5P2/r5PK/8/8 b - - 0 1"},
};

void console_think_per_move(benchmark::State& state)
{
    const ThinkPosition& position = THINK_POSITIONS[state.range(0)];
    state.SetLabel(std::string(position.name));
    Board board = board_from_fen(position.fen);
    for (auto _ : state) {
        console_think(board);
    }
    free_killer_list(search_state.white_killers);
    free_killer_list(search_state.black_killers);
}

}  // namespace

BENCHMARK(console_think_per_move)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
