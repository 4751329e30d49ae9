// The full-width search: aspiration windows, scores of mate, stalemate and illegal moves,
// the root's choices and principal variation, and the following of predicted lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/ordering.h"
#include "engine/search.h"
#include "engine/think.h"
#include "tests/support/fen.h"
#include "tests/support/post_line.h"
#include "tests/support/search_reset.h"
#include "tests/support/move_texts.h"

namespace {

using Window = std::pair<std::int32_t, std::int32_t>;

TEST(AspirationHalfWidth, WidestUpToDepthFourThenGrowsByEightPerPlyToAtMost150)
{
    const std::pair<std::uint32_t, std::int32_t> cases[] = {
        {1, 990}, {4, 990}, {5, 80}, {6, 80}, {7, 88}, {8, 96}, {13, 136}, {14, 144}, {15, 150}, {16, 150}};
    for (const auto& [depth, width] : cases) {
        EXPECT_EQ(aspiration_half_width(depth), width) << "depth " << depth;
    }
}

struct WindowCase {
    std::string_view name;
    std::int32_t guess;
    std::uint32_t depth;
    std::int32_t true_score;
    std::vector<Window> windows;
};

// A fail-hard root whose true score is known: each search returns the score clamped to its
// window, as alpha_beta does.
TEST(AspirationWindows, WidenBeyondTheBoundThatFailedThenOpen)
{
    const WindowCase cases[] = {
        {"inside", 0, 6, 30, {{-80, 80}}},
        {"fail high", 0, 6, 200, {{-80, 80}, {79, 880}}},
        {"fail high twice", 0, 6, 1000, {{-80, 80}, {79, 880}, {879, 32767}}},
        {"fail low", 0, 6, -300, {{-80, 80}, {-880, -79}}},
        {"fail low twice", 0, 6, -2000, {{-80, 80}, {-880, -79}, {-32767, -879}}},
        {"on the upper bound", 0, 6, 80, {{-80, 80}, {79, 880}}},
        {"shallow", 100, 3, -500, {{-890, 1090}}},
        {"deep", 20, 16, 400, {{-130, 170}, {169, 1670}}},
    };
    for (const WindowCase& c : cases) {
        std::vector<Window> seen;
        const std::int32_t result =
            run_aspiration_windows(c.guess, aspiration_half_width(c.depth), [&](std::int32_t low, std::int32_t high) {
                seen.emplace_back(low, high);
                return c.true_score < low ? low : c.true_score > high ? high : c.true_score;
            });
        EXPECT_EQ(seen, c.windows) << c.name;
        EXPECT_EQ(result, c.true_score) << c.name;
    }
}

// A re-search's result stands even when it lands on its window's other bound.
TEST(AspirationWindows, ReSearchResultStandsOnEitherBound)
{
    std::vector<Window> seen;
    const std::int32_t results[] = {80, 79};
    const std::int32_t result = run_aspiration_windows(0, 80, [&](std::int32_t low, std::int32_t high) {
        seen.emplace_back(low, high);
        return results[seen.size() - 1];
    });
    EXPECT_EQ(result, 79);
    EXPECT_EQ(seen.size(), 2U);
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override { reset_search_state(); }

    void TearDown() override
    {
        release_eval_state();
        reset_search_state();
    }

    // The root position with the evaluation state built for it, as a think starts.
    static Board root(std::string_view fen)
    {
        Board board = board_from_fen(fen);
        prepare_eval_state(board);
        search_state.game_phase = classify_game_phase(board);
        return board;
    }

    // One root search; the post lines it prints are kept in `output`.
    std::int32_t search(Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth)
    {
        search_state.root_depth = depth;
        testing::internal::CaptureStdout();
        const std::int32_t score = alpha_beta(board, alpha, beta, depth, search_state.current_pv);
        output = testing::internal::GetCapturedStdout();
        return score;
    }

    std::int32_t aspiration(Board& board, std::int32_t guess, std::uint32_t depth)
    {
        testing::internal::CaptureStdout();
        const std::int32_t score = aspiration_search(board, guess, depth);
        output = testing::internal::GetCapturedStdout();
        return score;
    }

    static std::vector<std::string> pv_texts()
    {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < search_state.current_pv.count; ++i) {
            texts.emplace_back(search_state.current_pv.moves[i]);
        }
        return texts;
    }

    static std::string best_move_text()
    {
        char text[PV_MOVE_TEXT] = {};
        move_text(search_state.best_move, text);
        return text;
    }

    static std::vector<std::string> killer_texts(const KillerList& killers)
    {
        std::vector<std::string> texts = list_texts(killers.head);
        EXPECT_EQ(texts.size(), killers.count);
        return texts;
    }

    // Sets a line's moves from their texts.
    template <std::uint32_t Room>
    static void set_line(PvLineOf<Room>& line, std::initializer_list<std::string_view> texts)
    {
        line = PvLineOf<Room>{};
        for (std::string_view text : texts) {
            std::copy(text.begin(), text.end(), line.moves[line.count]);
            ++line.count;
        }
    }

    // The post lines printed by the last search, each checked for its form.
    std::vector<PostLine> post_lines() const
    {
        std::vector<PostLine> posts;
        std::size_t start = 0;
        while (start < output.size()) {
            const std::size_t end = output.find('\n', start);
            EXPECT_NE(end, std::string::npos) << output;
            if (end == std::string::npos) {
                break;
            }
            const std::optional<PostLine> post = parse_post_line(std::string_view(output).substr(start, end - start));
            EXPECT_TRUE(post.has_value()) << output;
            if (post.has_value()) {
                posts.push_back(*post);
            }
            start = end + 1;
        }
        return posts;
    }

    std::string output;
};

constexpr std::string_view MIDDLEGAME_FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P3BPPP/R1BQ1RK1 w - - 0 9";
constexpr std::string_view ENDGAME_FEN = "8/5pk1/6p1/3R4/5P2/r5PK/8/8 b - - 0 1";

struct AgreementCase {
    std::string_view fen;
    std::uint32_t depth;
    std::int32_t guess;
};

// The windows only change how the score is found, never the score, and a search leaves the
// board and the evaluation state as it found them.
TEST_F(SearchTest, AspirationSearchFindsTheFullWindowScore)
{
    const AgreementCase cases[] = {
        {MIDDLEGAME_FEN, 3, 0},     {MIDDLEGAME_FEN, 3, 2500}, {MIDDLEGAME_FEN, 3, -2500},
        {ENDGAME_FEN, 5, 0},        {ENDGAME_FEN, 5, 1500},    {ENDGAME_FEN, 5, -1500},
        {ENDGAME_FEN, 5, 20},       {START_FEN, 4, 0},         {START_FEN, 4, -5000},
    };
    for (const AgreementCase& c : cases) {
        Board board = root(c.fen);
        const Board before = board;
        const EvalState root_state = eval_state;

        const std::int32_t full = search(board, -INFINITE_SCORE, INFINITE_SCORE, static_cast<std::uint16_t>(c.depth));
        const std::int32_t windowed = aspiration(board, c.guess, c.depth);
        EXPECT_EQ(windowed, full) << c.fen << " depth " << c.depth << " guess " << c.guess;

        EXPECT_GE(search_state.current_pv.count, 1);
        EXPECT_LE(search_state.current_pv.count, static_cast<std::int32_t>(c.depth));
        EXPECT_TRUE(boards_equal(board, before));
        EXPECT_EQ(eval_state.material_diff_change, 0);
        EXPECT_EQ(eval_state.material_total_change, 0);
        EXPECT_EQ(eval_state.white_pawns, root_state.white_pawns);
        EXPECT_EQ(eval_state.black_pawns, root_state.black_pawns);
        EXPECT_EQ(eval_state.white_promotions, 0);
        EXPECT_EQ(eval_state.black_promotions, 0);
        release_eval_state();
    }
}

struct MateCase {
    std::string_view fen;
    std::uint16_t depth;
    std::string_view mating_move;
};

TEST_F(SearchTest, MateInOneScoresMateMinusOneAndEndsTheLine)
{
    const MateCase cases[] = {
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 2, "a1a8"},
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 3, "a1a8"},
        {"r7/8/8/8/8/6k1/8/7K b - - 0 1", 2, "a8a1"},
        {"r7/8/8/8/8/6k1/8/7K b - - 0 1", 3, "a8a1"},
    };
    for (const MateCase& c : cases) {
        Board board = root(c.fen);
        EXPECT_EQ(search(board, -INFINITE_SCORE, INFINITE_SCORE, c.depth), MATE_SCORE - 1) << c.fen;
        const std::vector<std::string> line = pv_texts();
        ASSERT_FALSE(line.empty()) << c.fen;
        EXPECT_EQ(line.back(), c.mating_move) << c.fen;
        EXPECT_EQ(best_move_text(), c.mating_move) << c.fen;
        release_eval_state();
    }
}

struct NoMoveCase {
    std::string_view name;
    std::string_view fen;
    std::int32_t mated;  // 1: scored as mate, 0: as stalemate
};

// Without a legal move a node scores ply - MATE_SCORE in check and 0 otherwise, at the root
// and below it, and leaves its line, best_move and the node count alone.
TEST_F(SearchTest, NoLegalMoveScoresMateOrStalemateByPly)
{
    const NoMoveCase cases[] = {
        {"stalemate", "7k/5K2/6Q1/8/8/8/8/8 b - - 0 1", 0},
        {"mate", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1},
    };
    for (const NoMoveCase& c : cases) {
        for (std::uint32_t root_depth : {1U, 3U}) {
            for (std::uint16_t depth = 1; depth <= root_depth; ++depth) {
                Board board = root(c.fen);
                search_state.best_move = MoveNode{};
                search_state.best_move.piece = WHITE_QUEEN;
                search_state.node_count = 7;
                search_state.root_depth = root_depth;
                const std::int32_t ply = static_cast<std::int32_t>(root_depth - depth);
                testing::internal::CaptureStdout();
                const std::int32_t score = alpha_beta(board, -100, 100, depth, search_state.current_pv);
                output = testing::internal::GetCapturedStdout();
                EXPECT_EQ(score, c.mated != 0 ? ply - MATE_SCORE : 0) << c.name << " ply " << ply;
                EXPECT_EQ(search_state.current_pv.count, 0) << c.name;
                EXPECT_EQ(search_state.best_move.piece, WHITE_QUEEN) << c.name;
                EXPECT_EQ(search_state.node_count, 7U) << c.name;
                EXPECT_EQ(output, "") << c.name;
                release_eval_state();
            }
        }
    }
}

// A side with no piece at all has no pseudo-legal move; its missing king is looked for on a1.
TEST_F(SearchTest, NoPseudoLegalMoveIsScoredLikeNoLegalMove)
{
    Board board{};
    board.squares[square_index(7, 7)] = WHITE_KING;
    board.side_to_move = SIDE_BLACK;
    board.ep_file = EP_NONE;
    prepare_eval_state(board);
    search_state.root_depth = 2;
    EXPECT_EQ(alpha_beta(board, -100, 100, 1, search_state.current_pv), 0);

    board.squares[square_index(0, 7)] = WHITE_ROOK;
    EXPECT_EQ(alpha_beta(board, -100, 100, 1, search_state.current_pv), 1 - MATE_SCORE);
    EXPECT_EQ(search_state.current_pv.count, 0);
}

// A move that leaves the mover's king capturable scores -MATE_SCORE when the node has legal
// moves; the root reports it when it is searched first, then chooses a legal move.
TEST_F(SearchTest, IllegalFirstRootMoveScoresMinusMateAndIsNotChosen)
{
    Board board = root("4r2k/8/8/8/8/8/q3R3/4K3 w - - 0 1");
    search_state.node_count = 1;
    search(board, -INFINITE_SCORE, INFINITE_SCORE, 1);
    const std::size_t end = output.find('\n');
    ASSERT_NE(end, std::string::npos) << output;
    const std::optional<PostLine> first = parse_post_line(std::string_view(output).substr(0, end));
    ASSERT_TRUE(first.has_value()) << output;
    EXPECT_EQ(first->depth, 1);
    EXPECT_EQ(first->score, -MATE_SCORE);
    EXPECT_EQ(first->nodes, 2);
    EXPECT_EQ(first->moves, std::vector<std::string>{"e2a2"});
    EXPECT_NE(best_move_text(), "e2a2");
    EXPECT_NE(search_state.best_move.piece, EMPTY);
}

// A leaf whose side to move can take the king is marked with KING_CAPTURE and nothing added;
// above depth 0 the node ends at its first (king-capturing) move.
TEST_F(SearchTest, KingCaptureIsReportedUnchanged)
{
    Board board = root("4k3/8/8/8/8/8/8/R3K2r w - - 0 1");
    board.side_to_move = SIDE_BLACK;
    for (std::uint16_t depth : {0, 1, 3}) {
        search_state.root_depth = depth;
        EXPECT_EQ(alpha_beta(board, -50, 50, depth, search_state.current_pv), KING_CAPTURE) << "depth " << depth;
        EXPECT_EQ(search_state.current_pv.count, 0);
    }
}

// Of two root moves with the same best score, the one searched first is chosen: with a
// window the whole root fails low in, every move scores alpha and the first one stays.
TEST_F(SearchTest, FirstOfEqualRootScoresIsChosen)
{
    Board board = root(START_FEN);
    EXPECT_EQ(search(board, 3000, 3001, 2), 3000);
    MoveList list = generate_moves(board);
    EXPECT_EQ(best_move_text(), list_texts(list).front());
    free_move_list(&list);
    EXPECT_EQ(killer_texts(search_state.white_killers).front(), best_move_text());
}

// The root tries g1f3 first and the node after it b8c6. The window makes each node cut off at
// its first move where it can, so the killers show what was tried first: a root that fails
// high at g1f3 and a ply-1 node whose best node is b8c6. A line of two ends there, and the
// first ply-2 node cuts off with the generator's first move; a line of three puts its third
// move first at every ply-2 node that follows, since following goes on while it finds moves.
TEST_F(SearchTest, PredictedLineIsTriedFirstUntilItsEnd)
{
    for (std::string_view third : {"", "e2e4"}) {
        reset_search_state();
        Board board = root(START_FEN);
        std::vector<std::string_view> predicted = {"g1f3", "b8c6"};
        if (!third.empty()) {
            predicted.push_back(third);
        }
        for (std::string_view text : predicted) {
            std::copy(text.begin(), text.end(), search_state.predicted_pv.moves[search_state.predicted_pv.count]);
            ++search_state.predicted_pv.count;
        }
        search_state.prediction_hit = 1;
        search_state.follow_predicted_pv = 1;

        EXPECT_EQ(search(board, -30001, -30000, 3), -30000);
        EXPECT_EQ(best_move_text(), "g1f3");
        EXPECT_EQ(killer_texts(search_state.black_killers), std::vector<std::string>{"b8c6"});
        const std::vector<std::string> white = killer_texts(search_state.white_killers);
        if (!third.empty()) {
            EXPECT_EQ(white, (std::vector<std::string>{"g1f3", "e2e4"}));
        } else {
            Board after = board_from_fen("r1bqkbnr/pppppppp/2n5/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2");
            MoveList list = generate_moves(after);
            const std::string generator_first = list_texts(list).front();
            free_move_list(&list);
            ASSERT_FALSE(white.empty());
            EXPECT_EQ(white.front(), "g1f3");
            EXPECT_NE(std::find(white.begin(), white.end(), generator_first), white.end());
            EXPECT_EQ(std::find(white.begin(), white.end(), "e2e4"), white.end());
        }
        release_eval_state();
    }
}

// Without a prediction the same search starts with the ordered list's first move.
TEST_F(SearchTest, WithoutPredictionTheGeneratorOrderLeads)
{
    Board board = root(START_FEN);
    search(board, -30001, -30000, 3);
    MoveList list = generate_moves(board);
    EXPECT_EQ(best_move_text(), list_texts(list).front());
    free_move_list(&list);
}

// Post lines come from root moves that raise the best score; each shows at most root_depth
// moves and the moves of a line form a path through legal moves.
TEST_F(SearchTest, RootPostLinesShowTheImprovingLines)
{
    Board board = root(MIDDLEGAME_FEN);
    search_state.node_count = 1;
    search(board, -INFINITE_SCORE, INFINITE_SCORE, 3);
    std::size_t start = 0;
    std::int32_t last_score = -INFINITE_SCORE;
    std::size_t lines = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = output.substr(start, end - start);
        const std::optional<PostLine> post = parse_post_line(line);
        ASSERT_TRUE(post.has_value()) << line;
        EXPECT_EQ(post->depth, 3) << line;
        EXPECT_GE(post->moves.size(), 1U) << line;
        EXPECT_LE(post->moves.size(), 3U) << line;
        const std::int32_t score = post->score;
        EXPECT_GT(score, last_score) << line;
        last_score = score;
        start = end + 1;
        ++lines;
    }
    EXPECT_GE(lines, 1U);

    // The final line replays legally from the root.
    Board replay = board;
    for (const std::string& text : pv_texts()) {
        const MoveNode move = move_on(replay, text);
        MoveList legal = generate_moves(replay);
        remove_illegal_moves(replay, &legal);
        bool found = false;
        for (const MoveNode* m = legal; m != nullptr; m = m->next) {
            found = found || moves_equal(m, &move);
        }
        free_move_list(&legal);
        ASSERT_TRUE(found) << text;
        Board* next = make_move_copy(replay, move);
        replay = *next;
        release_board(next);
    }
}

// The first move of the root's list as the search orders it without any line to follow.
std::string first_ordered_move(const Board& board)
{
    MoveList list = generate_moves(board);
    order_moves_by_gain(&list);
    const std::string first = list_texts(list).front();
    free_move_list(&list);
    return first;
}

// A root that fails high keeps the move that cut off as best_move; a search that then ends
// normally replaces it with its own best move.
TEST_F(SearchTest, RootFailHighStoresTheCutOffMoveAndTheReSearchReplacesIt)
{
    Board board = root(START_FEN);
    EXPECT_EQ(search(board, -30001, -30000, 2), -30000);
    const std::string cut_off = first_ordered_move(board);
    EXPECT_EQ(best_move_text(), cut_off);

    search(board, -INFINITE_SCORE, INFINITE_SCORE, 2);
    const std::string best = pv_texts().front();
    ASSERT_NE(best, cut_off) << "the position must not make the first move the best";
    EXPECT_EQ(best_move_text(), best);

    // The same through the aspiration windows: a guess far below fails high first.
    reset_search_state();
    EXPECT_EQ(aspiration(board, -5000, 2), aspiration(board, 0, 2));
    reset_search_state();
    aspiration(board, -5000, 2);
    EXPECT_EQ(best_move_text(), best);
}

// Black's pawn on c3 can always take on d2 (a capture, which the gain ordering puts first);
// White's king e1-f1 and Black's king e8-d8 are quiet moves that only a followed line puts first.
constexpr std::string_view CAPTURE_AHEAD_FEN = "4k3/8/8/8/8/2p5/3P4/4K3 w - - 0 1";

// The previous line is followed after the predicted one, so its move ends up first.
TEST_F(SearchTest, PreviousLinesMoveGoesInFrontOfThePredictedLinesMove)
{
    Board board = root(CAPTURE_AHEAD_FEN);
    set_line(search_state.previous_pv, {"e1f1"});
    set_line(search_state.predicted_pv, {"e1e2"});
    search_state.follow_previous_pv = 1;
    search_state.follow_predicted_pv = 1;
    EXPECT_EQ(search(board, -30001, -30000, 1), -30000);
    EXPECT_EQ(best_move_text(), "e1f1");
}

// Following a line ends at the root's second move. In a root that fails low every ply-1 node
// cuts off at its first move and keeps it as Black's killer: e8d8 below the followed e1f1,
// then the capture c3xd2, which the gain ordering puts ahead of the killer e8d8, below every
// other root move. Were the flag still set there, e8d8 would be put first again.
TEST_F(SearchTest, FollowingALineStopsAfterTheFirstRootMove)
{
    for (const bool predicted : {false, true}) {
        SCOPED_TRACE(predicted ? "predicted line" : "previous line");
        reset_search_state();
        Board board = root(CAPTURE_AHEAD_FEN);
        if (predicted) {
            set_line(search_state.predicted_pv, {"e1f1", "e8d8"});
            search_state.prediction_hit = 1;
            search_state.follow_predicted_pv = 1;
        } else {
            set_line(search_state.previous_pv, {"e1f1", "e8d8"});
            search_state.follow_previous_pv = 1;
        }
        EXPECT_EQ(search(board, 30000, 30001, 2), 30000);
        EXPECT_EQ(best_move_text(), "e1f1");
        EXPECT_EQ(killer_texts(search_state.black_killers), (std::vector<std::string>{"c3d2", "e8d8"}));
        EXPECT_EQ(search_state.follow_predicted_pv, 0U);
        EXPECT_EQ(search_state.follow_previous_pv, 0U);
        release_eval_state();
    }
}

// aspiration_search arms the lines again before every search of its windows: the previous
// line beyond depth 4, the predicted one after a prediction hit. A guess far above the score
// makes the first searches fail low, each printing only the post line of its first root move,
// which must be the line's move every time (else the capture d2xc3 would lead).
TEST_F(SearchTest, LinesAreFollowedAgainInEveryAspirationWindow)
{
    struct Case {
        const char* name;
        bool predicted;
        std::uint32_t depth;
        std::vector<std::int32_t> fail_low_scores;  // the low bounds of the windows that failed
    };
    const Case cases[] = {
        {"previous line, depth 5", false, 5, {4920, 4120}},
        {"predicted line, depth 4", true, 4, {4010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_search_state();
        Board board = root(CAPTURE_AHEAD_FEN);
        if (c.predicted) {
            set_line(search_state.predicted_pv, {"e1f1"});
            search_state.prediction_hit = 1;
        } else {
            set_line(search_state.previous_pv, {"e1f1"});
        }
        aspiration(board, 5000, c.depth);
        const std::vector<PostLine> posts = post_lines();
        ASSERT_GT(posts.size(), c.fail_low_scores.size()) << output;
        for (std::size_t search_number = 0; search_number <= c.fail_low_scores.size(); ++search_number) {
            const PostLine& first = posts[search_number];
            if (search_number < c.fail_low_scores.size()) {
                EXPECT_EQ(first.score, c.fail_low_scores[search_number]) << output;
            }
            ASSERT_FALSE(first.moves.empty()) << output;
            EXPECT_EQ(first.moves.front(), "e1f1") << "search " << search_number + 1 << "\n" << output;
        }
        release_eval_state();
    }
}

// Killers are kept at plies 0 to 2 only. With two bare kings, White's moves at ply 0 start on
// a1 and at ply 2 elsewhere; Black's at ply 1 start on h8 and at ply 3 elsewhere. The full
// window keeps cut-off moves and best nodes at every ply; in a root that fails low the nodes
// at plies 0 and 2 end with their best node and those at plies 1 and 3 cut off.
TEST_F(SearchTest, KillersAreKeptAtPliesZeroToTwoOnly)
{
    for (const Window& window : {Window{-INFINITE_SCORE, INFINITE_SCORE}, Window{30000, 30001}}) {
        SCOPED_TRACE(window.first);
        reset_search_state();
        Board board = root("7k/8/8/8/8/8/8/K7 w - - 0 1");
        search(board, window.first, window.second, 4);
        const std::vector<std::string> white = killer_texts(search_state.white_killers);
        const std::vector<std::string> black = killer_texts(search_state.black_killers);
        ASSERT_FALSE(white.empty());
        ASSERT_FALSE(black.empty());
        EXPECT_TRUE(white.front().starts_with("a1")) << white.front();
        EXPECT_TRUE(std::any_of(white.begin(), white.end(), [](const std::string& t) { return !t.starts_with("a1"); }))
            << "no killer from ply 2";
        for (const std::string& text : black) {
            EXPECT_TRUE(text.starts_with("h8")) << text << " is a killer from ply 3";
        }
        release_eval_state();
    }
}

// A move counts as a node when its search ends without ending the node: the move that cuts
// off does not count. The start position has 20 moves.
TEST_F(SearchTest, NodeCountLeavesOutTheMoveThatCutsOff)
{
    struct Case {
        const char* name;
        std::int32_t alpha, beta;
        std::uint16_t depth;
        std::uint64_t nodes;
    };
    const Case cases[] = {
        {"root cuts off at its first move", -30001, -30000, 1, 1},
        {"full window at depth 1", -INFINITE_SCORE, INFINITE_SCORE, 1, 21},
        {"root fails low, every reply cuts off", 30000, 30001, 2, 21},
    };
    for (const Case& c : cases) {
        reset_search_state();
        Board board = root(START_FEN);
        search_state.node_count = 1;
        search(board, c.alpha, c.beta, c.depth);
        EXPECT_EQ(search_state.node_count, c.nodes) << c.name;
        release_eval_state();
    }
}

}  // namespace
