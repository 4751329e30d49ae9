// Short whole games under a real xboard: folivant, with a small book beside it, in front of one
// engine against the other (kestrova and fairymax, each way round); the saved game starts with
// the book's line, is legal throughout and ends with a result, not a forfeit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/adapter/book_writer.h"
#include "tests/adapter/folivant_run.h"
#include "tests/support/interface_run.h"
#include "tests/support/pgn_games.h"

namespace folivant_test {
namespace {

constexpr auto MATCH_DEADLINE = 120s;
constexpr auto EXIT_GRACE = 15s;
// A short game: ten moves at a fast control prove the book line, the hand-over and legality.
constexpr const char* DRAW_AFTER_MOVES = "10";
constexpr const char* TIME_CONTROL = "0:10";
constexpr const char* MOVES_PER_CONTROL = "40";
constexpr const char* FOLIVANT_LABEL = "<first :";

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct BookReply {
    const char* black;  // Black's answer to 1. e4: coordinates, then as the saved game writes it
    const char* black_san;
    const char* white;  // the book's reply
    const char* white_san;
};

constexpr BookReply BOOK_REPLIES[] = {
    {"e7e5", "e5", "g1f3", "Nf3"}, {"c7c5", "c5", "g1f3", "Nf3"}, {"e7e6", "e6", "d2d4", "d4"},
    {"c7c6", "c6", "d2d4", "d4"},  {"d7d5", "d5", "e4d5", "exd5"}, {"b8c6", "Nc6", "g1f3", "Nf3"},
    {"g8f6", "Nf6", "e4e5", "e5"}, {"d7d6", "d6", "d2d4", "d4"},  {"g7g6", "g6", "d2d4", "d4"},
};

// 1. e4, then a reply to each of Black's usual answers.
std::vector<BookTreeMove> white_book()
{
    BookTreeMove first{"e2e4"};
    for (const BookReply& answer : BOOK_REPLIES) {
        BookTreeMove reply{answer.black};
        reply.replies = {BookTreeMove{answer.white}};
        first.replies.push_back(reply);
    }
    return {first};
}

// The engine behind folivant and its opponent, by program name.
struct XboardMatch {
    const char* behind_folivant;
    const char* opponent;
};

void PrintTo(const XboardMatch& match, std::ostream* out)
{
    *out << "folivant with " << match.behind_folivant << " against " << match.opponent;
}

std::optional<fs::path> engine_program(const std::string& name)
{
    return name == "kestrova" ? std::optional<fs::path>(KESTROVA_BINARY) : find_program(name);
}

class FolivantUnderXboard : public FolivantRun, public ::testing::WithParamInterface<XboardMatch> {};

TEST_P(FolivantUnderXboard, PlaysAShortGameFromTheBookOnWithAResult)
{
    const std::optional<fs::path> xboard = find_program("xboard");
    const std::optional<fs::path> behind = engine_program(GetParam().behind_folivant);
    const std::optional<fs::path> opponent = engine_program(GetParam().opponent);
    ASSERT_TRUE(xboard && behind && opponent) << "xboard and fairymax are needed: run tools/install-deps";
    ASSERT_TRUE(write_book(folder / "Ruminor.dat", book_bytes(white_book())));
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.errors();

    const fs::path pgn = folder / "game.pgn";
    const fs::path debug = folder / "debug.txt";
    const fs::path log = folder / "xboard.log";
    const std::vector<std::string> arguments = {
        xboard->string(),
        "-noGUI", "-xexit", "-saveSettingsOnExit", "false", "-xponder",
        "-fcp", program.string() + " -log " + behind->string(), "-fd", folder.string(),
        "-scp", opponent->string(), "-sd", folder.string(),
        "-mg", "1", "-tc", TIME_CONTROL, "-mps", MOVES_PER_CONTROL,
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
    for (const BookReply& answer : BOOK_REPLIES) {
        if (game.moves[1] == answer.black_san) {
            EXPECT_EQ(game.moves[2], answer.white_san) << "after 1... " << answer.black_san;
        }
    }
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

// Fairymax declares ping, so the interface asks it for a pong while folivant is in book mode.
INSTANTIATE_TEST_SUITE_P(EitherEngineBehindFolivant, FolivantUnderXboard,
                         ::testing::Values(XboardMatch{"kestrova", "fairymax"}, XboardMatch{"fairymax", "kestrova"}));

}  // namespace
}  // namespace folivant_test
