// The console search: its aspiration windows, the fail-soft node, the three killers per side
// and the move console_think chooses.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_ordering.h"
#include "console/console_search.h"
#include "console/console_state.h"
#include "console/edition_variants.h"
#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/quiesce.h"
#include "engine/think.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"
#include "tests/support/search_reset.h"

namespace {

using Window = std::pair<std::int32_t, std::int32_t>;

struct WindowCase {
    std::string_view name;
    std::int32_t guess;
    std::uint16_t depth;
    std::int32_t true_score;
    bool soft;  // a search failing outside its window returns the true score, else its bound
    std::vector<Window> windows;
    std::int32_t result;
};

TEST(ConsoleAspiration, WindowsWidenBy200BeyondTheFailedBoundThenOpen)
{
    const WindowCase cases[] = {
        {"inside", 0, 2, 30, true, {{-80, 80}}, 30},
        {"fail high", 0, 2, 150, false, {{-80, 80}, {80, 280}}, 150},
        {"fail high twice", 0, 2, 500, true, {{-80, 80}, {80, 280}, {280, 32767}}, 500},
        {"second search on its outer bound stands", 0, 2, 500, false, {{-80, 80}, {80, 280}}, 280},
        {"fail low", 0, 2, -120, false, {{-80, 80}, {-280, -80}}, -120},
        {"fail low twice", 0, 2, -900, true, {{-80, 80}, {-280, -80}, {-32767, -280}}, -900},
        {"on the lower bound", 0, 2, -80, false, {{-80, 80}, {-280, -80}}, -80},
        {"depth 3", 40, 3, 100, false, {{-30, 110}}, 100},
    };
    for (const WindowCase& c : cases) {
        std::vector<Window> seen;
        auto search = [&](std::int32_t low, std::int32_t high) {
            seen.emplace_back(low, high);
            if (c.soft) {
                return c.true_score;
            }
            return c.true_score < low ? low : c.true_score > high ? high : c.true_score;
        };
        const std::int32_t result = console_aspiration_windows(c.guess, c.depth, search);
        EXPECT_EQ(seen, c.windows) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

class ConsoleSearchTest : public ::testing::Test {
protected:
    void SetUp() override { reset_search_state(); }
    void TearDown() override { reset_search_state(); }

    // Prepares the evaluation state for a root search of `board` to `depth`.
    static void enter_root(Board& board, std::uint16_t depth)
    {
        prepare_eval_state(board);
        search_state.game_phase = classify_game_phase(board);
        console_state.root_depth = depth;
    }

    static std::string best_move_text()
    {
        char text[PV_MOVE_TEXT];
        move_text(console_state.best_move, text);
        return text;
    }

    // The move the depth-2 search alone leaves, its window centred as the think centres it.
    static std::string depth_2_move(Board& board)
    {
        enter_root(board, 2);
        const std::int32_t static_score = console_evaluate_position(board);
        console_aspiration_search(board, static_score + quiesce_leaf(board), 2);
        release_eval_state();
        return best_move_text();
    }
};

// Every move of the start position scores far below a window at +1000: the node returns the
// best of those scores (an upper bound of the true score, far below alpha), not alpha.
TEST_F(ConsoleSearchTest, NodeWhoseMovesAllFailLowReturnsTheirBestScore)
{
    Board board = board_from_fen(START_FEN);
    enter_root(board, 2);
    const std::int32_t full = console_alpha_beta(board, -INFINITE_SCORE, INFINITE_SCORE, 2);
    const std::int32_t below = console_alpha_beta(board, 1000, 1100, 2);
    release_eval_state();
    EXPECT_LT(below, 1000 - 500);
    EXPECT_GE(below, full);
}

// A move that wins the queen scores above a narrow window at 0: the cut-off returns the
// move's own score, not beta.
TEST_F(ConsoleSearchTest, CutOffReturnsTheMovesOwnScore)
{
    Board board = board_from_fen("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    enter_root(board, 1);
    const std::int32_t score = console_alpha_beta(board, -10, 10, 1);
    release_eval_state();
    EXPECT_GT(score, 10 + 300);
}

// A node one ply below a depth-3 root whose every pseudo-legal move leaves the king attacked:
// mated scores the ply minus MATE_SCORE, stalemated 0; a node that has a legal move scores it.
TEST_F(ConsoleSearchTest, NodeStatusSettlesAtTheFirstIllegalMove)
{
    struct Case {
        const char* name;
        const char* fen;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"mated", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 1 - MATE_SCORE},
        {"stalemated", "7k/8/6Q1/5K2/8/8/8/8 b - - 0 1", 0},
    };
    for (const Case& c : cases) {
        Board board = board_from_fen(c.fen);
        enter_root(board, 3);
        EXPECT_EQ(console_alpha_beta(board, -INFINITE_SCORE, INFINITE_SCORE, 2), c.expected) << c.name;
        release_eval_state();
    }
    // In check with one way out: the illegal king moves score -MATE_SCORE, the escape more.
    Board board = board_from_fen("4k3/8/8/8/8/8/3R4/4RK2 b - - 0 1");
    enter_root(board, 3);
    const std::int32_t escaped = console_alpha_beta(board, -INFINITE_SCORE, INFINITE_SCORE, 2);
    release_eval_state();
    EXPECT_GT(escaped, -MATE_SCORE + 1000);
}

TEST_F(ConsoleSearchTest, KillerListHoldsThreeMovesMostRecentFirst)
{
    KillerList& killers = search_state.white_killers;
    const Board board = board_from_fen(START_FEN);
    for (std::string_view text : {"a2a3", "b2b3", "c2c3", "d2d3"}) {
        console_remember_killer(move_on(board, text), killers);
        EXPECT_LE(killers.count, CONSOLE_MAX_KILLERS);
    }
    EXPECT_EQ(list_texts(killers.head), (std::vector<std::string>{"d2d3", "c2c3", "b2b3"}));
    EXPECT_EQ(killers.tail->next, nullptr);

    console_remember_killer(move_on(board, "b2b3"), killers);
    EXPECT_EQ(list_texts(killers.head), (std::vector<std::string>{"b2b3", "d2d3", "c2c3"}));
    EXPECT_EQ(killers.count, 3u);
}

TEST_F(ConsoleSearchTest, KillersOfTheSideToMoveComeFirstThenCapturesByGain)
{
    Board board = board_from_fen("4k3/8/8/3q4/4P3/8/8/R3K3 w - - 0 1");
    console_remember_killer(move_on(board, "a1a7"), search_state.white_killers);
    console_remember_killer(move_on(board, "e1d1"), search_state.black_killers);
    MoveList list = console_generate_moves(board);
    order_moves(board, &list);
    const std::vector<std::string> texts = list_texts(list);
    free_move_list(&list);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "e4d5");
    EXPECT_EQ(texts[1], "a1a7");
}

// Positions where the edition's own rules decide the move, each thought afresh (no killers).
TEST_F(ConsoleSearchTest, ThinkPlaysTheDepth3MoveOfTheEditionsOwnSearch)
{
    struct Case {
        const char* name;
        std::string_view fen;
        const char* depth_2_move;
        const char* move;
    };
    const Case cases[] = {
        // The depth-2 result only centres the depth-3 window; the move is the depth-3 one.
        {"depth 3 overrules depth 2", START_FEN, "c2c4", "e2e4"},
        // Two mates in one (and d5d4, b4e1). The depth-3 window centred on the depth-2 result,
        // a mate score, holds the depth-3 result, and the killers the depth-2 search left lead
        // it to the same mate; a window centred on the static guess fails high, and the
        // searches after it leave killers that lead to the other mate.
        {"the depth-2 search's mate", "rn2k1nr/ppp2ppp/8/3pp3/1bP4q/3PKP1b/PP2P1PP/RNBQ1B1R b kq - 0 1", "h4d4",
         "h4d4"},
        {"the depth-2 search's mate, again", "rnbqk1nr/ppp2ppp/8/4p3/1bP5/1P1P1PK1/P3P1PP/RN1n1BNR b kq - 0 1",
         "d8g5", "d8g5"},
        // Black's queen out early in the opening, its four minor pieces and both rooks at home:
        // at the edition's early-queen weight of 7 it stays out; at 11 it would go home (g5d8).
        {"early queen weight 7", "rnb1kbnr/p1pp1ppp/8/1p2p1q1/7P/N3P2R/PPPP1PP1/R1BQKBN1 b Qkq - 0 1", nullptr,
         "g5g6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = board_from_fen(c.fen);
        if (c.depth_2_move != nullptr) {
            EXPECT_EQ(depth_2_move(board), c.depth_2_move);
        }
        reset_search_state();
        console_think(board);
        EXPECT_EQ(best_move_text(), c.move);
        reset_search_state();
    }
    EXPECT_EQ(classify_game_phase(board_from_fen(cases[3].fen)), PHASE_OPENING);
}

// The killers stay from think to think, three per side at most, and steer the later thinks.
TEST_F(ConsoleSearchTest, KillersKeptAcrossThinksAtMostThreePerSide)
{
    Board board = board_from_fen(START_FEN);
    std::vector<std::string> played;
    for (int think = 0; think < 3; ++think) {
        console_think(board);
        EXPECT_LE(search_state.white_killers.count, CONSOLE_MAX_KILLERS);
        EXPECT_LE(search_state.black_killers.count, CONSOLE_MAX_KILLERS);
        played.push_back(best_move_text());
        Board* next = console_make_move_copy(board, console_state.best_move);
        board = *next;
        release_board(next);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"e2e4", "e7e5", "f1c4"}));
}

struct MateCase {
    const char* fen;
    const char* mate;
};

TEST_F(ConsoleSearchTest, ThinkFindsMateInOne)
{
    const MateCase cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"},
        {"r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1"},
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", "g6g7"},
    };
    for (const MateCase& c : cases) {
        Board board = board_from_fen(c.fen);
        console_think(board);
        EXPECT_EQ(best_move_text(), c.mate) << c.fen;
        EXPECT_TRUE(boards_equal(board, board_from_fen(c.fen)));
        EXPECT_EQ(eval_state.white_pawn_list, nullptr);
    }
}

}  // namespace
