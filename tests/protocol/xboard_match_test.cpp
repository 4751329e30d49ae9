// Whole games: kestrova plays a real opponent engine under a real xboard interface, running
// without a window on a private virtual X display, and the saved games are replayed and checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/interface_run.h"
#include "tests/support/pgn_games.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int MATCH_GAMES = 2;
// Kept shallow so that a game takes seconds even in the sanitizer build.
constexpr const char* SEARCH_DEPTH = "3";
// Bounds a game's length whatever the engines do.
constexpr const char* DRAW_AFTER_MOVES = "120";
constexpr auto MATCH_DEADLINE = 1200s;
constexpr auto EXIT_GRACE = 15s;
constexpr const char* KESTROVA_LABEL = "<first :";

std::size_t completed_games(const fs::path& pgn)
{
    const std::vector<PgnGame> games = parse_pgn(read_file(pgn));
    return static_cast<std::size_t>(std::count_if(games.begin(), games.end(), [](const PgnGame& game) {
        return !game.result.empty();
    }));
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class XboardMatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.empty()); }

    const ScratchFolder scratch{"kestrova-match"};
    const fs::path& directory = scratch.path();
};

// Two games, kestrova White in the first and Black in the second, refereed by xboard.
TEST_F(XboardMatchTest, PlaysWholeGamesAgainstFairymax)
{
    const std::optional<fs::path> xboard = find_program("xboard");
    const std::optional<fs::path> fairymax = find_program("fairymax");
    ASSERT_TRUE(xboard && fairymax) << "xboard and fairymax are needed: run tools/install-deps";
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.errors();

    const fs::path pgn = directory / "games.pgn";
    const fs::path debug = directory / "debug.txt";
    const fs::path log = directory / "xboard.log";
    const std::vector<std::string> arguments = {
        xboard->string(),
        "-noGUI", "-xexit", "-saveSettingsOnExit", "false", "-xponder",
        "-fcp", KESTROVA_BINARY, "-fd", directory.string(),
        "-scp", fairymax->string(), "-sd", directory.string(),
        "-mg", std::to_string(MATCH_GAMES), "-tc", "10", "-mps", "40", "-depth", SEARCH_DEPTH,
        "-adjudicateDrawMoves", DRAW_AFTER_MOVES,
        "-sgf", pgn.string(), "-debug", "-nameOfDebugFile", debug.string(),
    };
    {
        ProcessGroup interface(arguments, interface_environment(display, directory), log);
        ASSERT_TRUE(interface.started());
        // The interface may stay up after the last game: give it time to end the engines.
        interface.run_until([&pgn] { return completed_games(pgn) >= MATCH_GAMES; }, MATCH_DEADLINE, EXIT_GRACE);
    }

    const std::string debug_text = read_file(debug);
    const std::string log_text = read_file(log);
    const std::vector<PgnGame> games = parse_pgn(read_file(pgn));
    ASSERT_EQ(games.size(), static_cast<std::size_t>(MATCH_GAMES)) << log_text;

    for (std::size_t i = 0; i < games.size(); ++i) {
        const PgnGame& game = games[i];
        SCOPED_TRACE("game " + std::to_string(i + 1) + " ending {" + game.termination + "} " + game.result);
        const bool kestrova_white = i % 2 == 0;
        // A name not yet announced when the game starts is the program's file name.
        EXPECT_NE(lower(game.tags.at(kestrova_white ? "White" : "Black")).find("kestrova"), std::string::npos);
        EXPECT_NE(lower(game.tags.at(kestrova_white ? "Black" : "White")).find("fairy"), std::string::npos);

        ASSERT_TRUE(game.result == "1-0" || game.result == "0-1" || game.result == "1/2-1/2");
        EXPECT_EQ(game.tags.at("Result"), game.result);
        for (const char* fault : {"illegal", "false", "forfeit", "exit", "crash", "disconnect", "time"}) {
            EXPECT_EQ(lower(game.termination).find(fault), std::string::npos) << fault;
        }
        ASSERT_FALSE(game.moves.empty());

        const Replay replay = replay_game(game);
        EXPECT_EQ(replay.error, "");
        const bool white_to_move = replay.final_board.side_to_move == SIDE_WHITE;
        if (replay.side_to_move_mated) {
            EXPECT_EQ(game.result, white_to_move ? "0-1" : "1-0");
        }
        if (replay.side_to_move_stalemated) {
            EXPECT_EQ(game.result, "1/2-1/2");
        }
        if (lower(game.termination).find("checkmate") != std::string::npos ||
            lower(game.termination).find("mates") != std::string::npos) {
            EXPECT_TRUE(replay.side_to_move_mated);
        }
    }

    // Neither kestrova nor the interface saw a protocol fault, and nothing crashed.
    std::istringstream lines(debug_text);
    std::string line;
    while (std::getline(lines, line)) {
        const bool from_kestrova = line.find(KESTROVA_LABEL) != std::string::npos;
        if (from_kestrova) {
            EXPECT_EQ(line.find("Illegal move"), std::string::npos) << line;
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        }
        for (const char* fault : {"Illegal move \"", "Forfeit", "False ", "exited unexpectedly", "Sanitizer",
                                  "runtime error"}) {
            EXPECT_EQ(line.find(fault), std::string::npos) << line;
        }
    }
    for (const char* fault : {"Illegal move", "exited unexpectedly", "Sanitizer", "runtime error"}) {
        EXPECT_EQ(log_text.find(fault), std::string::npos) << log_text;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        EXPECT_EQ(entry.path().filename().string().rfind("sanitizer", 0), std::string::npos)
            << read_file(entry.path());
    }
}

}  // namespace
