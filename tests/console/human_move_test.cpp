// The person's move as the dialogue reads it: the en passant it infers, the promotion asked
// before the move is tested, and what it refuses with a beep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "console/dialogue.h"
#include "console/game_record.h"
#include "platform/console_io.h"
#include "tests/support/fen.h"

namespace {

struct HumanMoveCase {
    const char* name;
    const char* fen;
    const char* answers;  // every answer the person types, the last one accepted
    std::uint32_t beeps;
    const char* after;  // the game board after the move, side to move included
};

// Reads the person's move from `answers` on the position and returns the plain output.
std::string play_human_move(const HumanMoveCase& c)
{
    console_set_initial_position();
    console_state.game_board = board_from_fen(c.fen);
    console_state.snapshot_board = console_state.game_board;
    std::string answers = c.answers;
    std::FILE* in = fmemopen(answers.data(), answers.size(), "r");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    console_open(in, out, false, false);
    ask_human_move();
    std::fclose(out);
    std::fclose(in);
    console_open(stdin, stdout, false, false);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(HumanMove, EnPassantPromotionAndRefusals)
{
    const HumanMoveCase cases[] = {
        {"en passant takes the pawn beside", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6\n", 0,
         "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
        {"no en passant once the chance is gone", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d6\ne5e6\n", 1,
         "4k3/8/4P3/3p4/8/8/8/4K3 b - - 0 1"},
        {"promotion letter refused, then a knight", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8\nd\nH\ns\n", 2,
         "4N3/8/8/8/8/8/k7/4K3 b - - 0 1"},
        {"blocked promotion is asked, then refused", "4r3/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8\nh\ne1d1\n", 1,
         "4r3/4P3/8/8/8/8/k7/3K4 b - - 0 1"},
        {"upper case and the other side's piece", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "E2E4\ne8e7\ne2e4\n", 2,
         "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1"},
    };
    for (const HumanMoveCase& c : cases) {
        const std::string shown = play_human_move(c);
        EXPECT_EQ(static_cast<std::uint32_t>(std::count(shown.begin(), shown.end(), '\a')), c.beeps) << c.name;
        Board expected = board_from_fen(c.after);
        EXPECT_TRUE(boards_equal(console_state.game_board, expected)) << c.name;
        console_free_game_lists();
    }
}

}  // namespace
