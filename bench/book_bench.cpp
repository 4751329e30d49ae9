// Book lookup speed: one choice of a book move at ply 40 in a book of a million records, the
// levels of the game's line spread across the file so every ply is a seek and a read.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter/adapter_state.h"
#include "adapter/book_moves.h"
#include "tests/adapter/book_writer.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::uint32_t BOOK_RECORDS = 1'000'000;
constexpr std::int32_t LINE_PLIES = 40;
constexpr std::uint32_t LEVEL_SIZE = 20;
constexpr std::uint32_t LEVEL_SPACING = 24'000;  // records between the starts of two levels

std::uint16_t level_move(std::int32_t ply, std::uint32_t index)
{
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(ply) * 37 + index) & 0xFFF);
}

std::uint32_t level_start(std::int32_t ply) { return 1 + static_cast<std::uint32_t>(ply) * LEVEL_SPACING; }

// Records 1 to BOOK_RECORDS: leaves everywhere, and at each level's start twenty moves whose
// last one leads on to the next level.
std::vector<BookRecord> million_record_book()
{
    std::vector<BookRecord> records(BOOK_RECORDS, BookRecord{0, false, 0, 0x0FFF, 1});
    for (std::int32_t ply = 0; ply <= LINE_PLIES; ++ply) {
        for (std::uint32_t i = 0; i < LEVEL_SIZE; ++i) {
            const bool leads_on = ply < LINE_PLIES && i == LEVEL_SIZE - 1;
            records[level_start(ply) - 1 + i] = BookRecord{leads_on ? level_start(ply + 1) : 0, false,
                                                          leads_on ? LEVEL_SIZE : 0, level_move(ply, i), 1 + i};
        }
    }
    return records;
}

void book_lookup_at_ply_40_in_a_million_records(benchmark::State& state)
{
    const TempFolder temp("folivant-bench");
    const std::filesystem::path& folder = temp.path();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    write_book(folder / "Ruminor.dat", book_bytes(static_cast<std::int8_t>(LEVEL_SIZE), million_record_book()));
    open_book_in(folder.string());
    BookMoveCode moves[LINE_PLIES + 1] = {};
    for (std::int32_t ply = 0; ply < LINE_PLIES; ++ply) {
        moves[ply] = level_move(ply, LEVEL_SIZE - 1);
    }
    BookMoveCode chosen = 0;
    for (auto _ : state) {
        chosen = choose_book_move(moves, LINE_PLIES);
        benchmark::DoNotOptimize(chosen);
    }
    if (chosen == 0) {
        state.SkipWithError("the line was not found in the book");
    }
    book_reader.book_file.reset();
}

}  // namespace

BENCHMARK(book_lookup_at_ply_40_in_a_million_records)->Unit(benchmark::kMicrosecond);
