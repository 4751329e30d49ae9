// The game log's lines, and two runs that share a log name within one second.

#include <gtest/gtest.h>

#include <filesystem>

#include "adapter/game_log.h"
#include "tests/support/interface_run.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr LocalTimeParts SAME_SECOND = {2026, 12, 17, 9, 5, 7};

// e2e4 and e7e5 as book codes: from square + 64 * to square, square = file + 8 * rank.
constexpr BookMoveCode E2E4 = 12 + 64 * 28;
constexpr BookMoveCode E7E5 = 52 + 64 * 36;

TEST(GameLog, TwoRunsInOneSecondKeepBothTheirGames)
{
    const ScratchFolder folder("folivant-log");
    ASSERT_FALSE(folder.path().empty());
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const BookMoveCode first_game[] = {E2E4, E7E5};
    const BookMoveCode second_game[] = {E2E4};
    {
        FileStream first = open_game_log(SAME_SECOND);
        ASSERT_TRUE(first);
        write_game_log(first.get(), first_game, 2);
    }
    {
        FileStream second = open_game_log(SAME_SECOND);
        ASSERT_TRUE(second);
        write_game_log(second.get(), nullptr, 0);
        write_game_log(second.get(), second_game, 1);
    }
    fs::current_path(before);
    EXPECT_EQ(read_file(folder.path() / "folivant-2026-12-17-09-05-07.log"), "e2e4 e7e5 \r\n\r\ne2e4 \r\n");
}

}  // namespace
