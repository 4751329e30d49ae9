// Relay throughput: engine thinking lines per second reaching the interface through folivant,
// against the same lines read straight from the engine.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fd_io.h"
#include "platform/process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr long RELAY_LINES = 1'000'000;
constexpr std::string_view LAST_LINE = "done\n";
constexpr int EXIT_WAIT_MS = 10'000;

std::vector<std::string> engine_settings()
{
    return {"lines-on=go", "flood-lines=" + std::to_string(RELAY_LINES)};
}

// Reads until the text ends with the last line; false when the output ended first.
bool read_through_last_line(int from)
{
    std::array<char, 1 << 16> buffer{};
    std::string tail;
    for (;;) {
        std::size_t got = 0;
        if (read_some(from, buffer, got) != ReadResult::DATA) {
            return false;
        }
        tail.append(buffer.data(), got);
        if (tail.find(LAST_LINE) != std::string::npos) {
            return true;
        }
        tail.erase(0, tail.size() > LAST_LINE.size() ? tail.size() - LAST_LINE.size() : 0);
    }
}

// Starts the reader, asks for the lines and reads until the last one arrived.
void time_lines(benchmark::State& state, const SpawnRequest& request)
{
    for (auto _ : state) {
        SpawnedChild reader;
        if (spawn_with_pipes(request, reader) != SpawnError::NONE) {
            state.SkipWithError("the reader did not start");
            return;
        }
        write_all(reader.to_child.get(), "go\n");
        if (!read_through_last_line(reader.from_child.get())) {
            state.SkipWithError("the lines did not all arrive");
            return;
        }
        state.PauseTiming();
        write_all(reader.to_child.get(), "quit\n");
        reader.to_child.reset();
        reader.process.wait_for_exit(EXIT_WAIT_MS);
        state.ResumeTiming();
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(RELAY_LINES) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void engine_lines_read_directly(benchmark::State& state)
{
    time_lines(state, {FAKE_ENGINE_BINARY, engine_settings(), ""});
}

void engine_lines_through_folivant(benchmark::State& state)
{
    // Its folder holds no book: "go" hands the game to the engine at once.
    const TempFolder temp("folivant-relay-bench");
    std::string engine = FAKE_ENGINE_BINARY;
    for (const std::string& setting : engine_settings()) {
        engine += " " + setting;
    }
    time_lines(state, {FOLIVANT_BINARY, {engine}, temp.path().string()});
}

}  // namespace

BENCHMARK(engine_lines_read_directly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(engine_lines_through_folivant)->Unit(benchmark::kMillisecond)->UseRealTime();
