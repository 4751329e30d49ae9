// One whole game under a real xboard: folivant, with a small book beside it, in front of
// kestrova against fairymax; the saved game starts with the book's line and is legal throughout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/adapter/book_writer.h"
#include "tests/adapter/folivant_run.h"
#include "tests/support/interface_run.h"
#include "tests/support/pgn_games.h"

namespace folivant_test {
namespace {

constexpr auto MATCH_DEADLINE = 1200s;
constexpr auto EXIT_GRACE = 15s;
constexpr const char* DRAW_AFTER_MOVES = "100";
constexpr const char* FOLIVANT_LABEL = "<first :";

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// 1. e4, then a reply to each of Black's usual answers.
std::vector<BookTreeMove> white_book()
{
    BookTreeMove first{"e2e4"};
    for (const auto& [black, white] : std::vector<std::pair<const char*, const char*>>{
             {"e7e5", "g1f3"}, {"c7c5", "g1f3"}, {"e7e6", "d2d4"}, {"c7c6", "d2d4"}, {"d7d5", "e4d5"},
             {"b8c6", "g1f3"}, {"g8f6", "e4e5"}, {"d7d6", "d2d4"}, {"g7g6", "d2d4"}}) {
        BookTreeMove reply{black};
        reply.replies = {BookTreeMove{white}};
        first.replies.push_back(reply);
    }
    return {first};
}

using FolivantUnderXboard = FolivantRun;

TEST_F(FolivantUnderXboard, PlaysAWholeGameFromTheBookOnAgainstFairymax)
{
    const std::optional<fs::path> xboard = find_program("xboard");
    const std::optional<fs::path> fairymax = find_program("fairymax");
    ASSERT_TRUE(xboard && fairymax) << "xboard and fairymax are needed: run tools/install-deps";
    ASSERT_TRUE(write_book(folder / "Ruminor.dat", book_bytes(white_book())));
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.errors();

    const fs::path pgn = folder / "game.pgn";
    const fs::path debug = folder / "debug.txt";
    const fs::path log = folder / "xboard.log";
    const std::vector<std::string> arguments = {
        xboard->string(),
        "-noGUI", "-xexit", "-saveSettingsOnExit", "false", "-xponder",
        "-fcp", program.string() + " -log " + KESTROVA_BINARY, "-fd", folder.string(),
        "-scp", fairymax->string(), "-sd", folder.string(),
        "-mg", "1", "-tc", "1", "-mps", "40",
        "-adjudicateDrawMoves", DRAW_AFTER_MOVES,
        "-sgf", pgn.string(), "-debug", "-nameOfDebugFile", debug.string(),
    };
    {
        ProcessGroup interface(arguments, interface_environment(display, folder), log);
        ASSERT_TRUE(interface.started());
        interface.run_until(
            [&pgn] {
                const std::vector<PgnGame> games = parse_pgn(read_file(pgn));
                return !games.empty() && !games.front().result.empty();
            },
            MATCH_DEADLINE, EXIT_GRACE);
    }

    const std::string debug_text = read_file(debug);
    const std::string log_text = read_file(log);
    const std::vector<PgnGame> games = parse_pgn(read_file(pgn));
    ASSERT_EQ(games.size(), 1U) << log_text;
    const PgnGame& game = games.front();
    SCOPED_TRACE("ending {" + game.termination + "} " + game.result);
    ASSERT_TRUE(game.result == "1-0" || game.result == "0-1" || game.result == "1/2-1/2");
    for (const char* fault : {"illegal", "false", "forfeit", "exit", "crash", "disconnect", "time"}) {
        EXPECT_EQ(lower(game.termination).find(fault), std::string::npos) << fault;
    }
    // The book's line: 1. e4 and, where the book knows Black's answer, White's second move.
    ASSERT_GE(game.moves.size(), 3U);
    EXPECT_EQ(game.moves[0], "e4");
    const Replay replay = replay_game(game);
    EXPECT_EQ(replay.error, "");

    // folivant wrote the game to its log in its folder: it starts with the book's move. The
    // interface may start folivant more than once, so any of its logs may hold the game.
    bool logged = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".log" && entry.path().filename().string().rfind("folivant-", 0) == 0) {
            logged = logged || read_file(entry.path()).find("e2e4 ") != std::string::npos;
        }
    }
    EXPECT_TRUE(logged);

    std::istringstream lines(debug_text);
    std::string line;
    bool book_move_seen = false;
    while (std::getline(lines, line)) {
        if (line.find(FOLIVANT_LABEL) != std::string::npos) {
            book_move_seen = book_move_seen || line.find("Folivant book move:") != std::string::npos;
            EXPECT_EQ(line.find("Illegal move: e"), std::string::npos) << line;
        }
        for (const char* fault : {"Illegal move \"", "Forfeit", "False ", "exited unexpectedly", "Sanitizer",
                                  "runtime error"}) {
            EXPECT_EQ(line.find(fault), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(book_move_seen);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind("sanitizer", 0), std::string::npos)
            << read_file(entry.path());
    }
}

}  // namespace
}  // namespace folivant_test
