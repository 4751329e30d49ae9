// The end test after a move: which end it finds first, and its text byte for byte as the code
// page holds it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "console/game_end.h"
#include "console/game_record.h"
#include "platform/console_io.h"
#include "tests/support/fen.h"

namespace {

struct EndCase {
    const char* name;
    const char* fen;
    std::int32_t halfmove_clock;
    bool over;
    const char* shown;  // plain output: the new line begun for line 18, then the text
};

// Runs the end test on the position with the given clock and returns what it printed.
std::string end_test_output(const EndCase& c, bool& over)
{
    console_set_initial_position();
    console_state.game_board = board_from_fen(c.fen);
    console_state.snapshot_board = console_state.game_board;
    console_state.halfmove_clock = c.halfmove_clock;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    console_open(stdin, out, false, false);
    over = console_check_game_end();
    std::fclose(out);
    console_open(stdin, stdout, false, false);
    std::string text(buffer, size);
    std::free(buffer);
    console_free_game_lists();
    return text;
}

TEST(ConsoleGameEnd, MateThenStalemateThenFiftyMovesEachWithItsText)
{
    const EndCase cases[] = {
        {"mate", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 0, true, "Mat!"},
        {"mate outranks the clock", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 100, true, "Mat!"},
        {"stalemate", "7k/8/6Q1/5K2/8/8/8/8 b - - 0 1", 0, true, "Pat!"},
        {"stalemate outranks the clock", "7k/8/6Q1/5K2/8/8/8/8 b - - 0 1", 100, true, "Pat!"},
        {"fifty moves", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 100,
         true, "50 posuni\xEA\xE6 up\xB3yne\xB3o!  Uff !"},
        {"one ply short", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 99, false, ""},
        {"check is no end", "4k3/8/8/8/8/8/8/4RK2 b - - 0 1", 0, false, ""},
    };
    for (const EndCase& c : cases) {
        bool over = false;
        const std::string shown = end_test_output(c, over);
        EXPECT_EQ(over, c.over) << c.name;
        EXPECT_EQ(shown, std::string(c.shown)) << c.name;
    }
}

}  // namespace
