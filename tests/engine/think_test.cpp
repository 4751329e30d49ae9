// The thinking driver: time brackets, game phases, the depth chosen, the deepening test, the
// post lines, and whole thinks with their output.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/ordering.h"
#include "engine/think.h"
#include "tests/support/fen.h"
#include "tests/support/post_line.h"
#include "tests/support/search_reset.h"
#include "tests/support/move_texts.h"

namespace {

constexpr std::string_view MIDDLEGAME_FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P3BPPP/R1BQ1RK1 w - - 0 9";

class ThinkTest : public ::testing::Test {
protected:
    void SetUp() override { reset_search_state(); }

    void TearDown() override
    {
        release_eval_state();
        reset_search_state();
    }

    // What the command reader does for "time N".
    static void receive_time(std::int32_t centiseconds)
    {
        search_state.time_budget = centiseconds;
        classify_time_left();
    }

    static std::uint32_t bracket()
    {
        std::uint32_t found = TIME_BRACKET_COUNT;
        std::uint32_t set = 0;
        for (std::uint32_t index = 0; index < TIME_BRACKET_COUNT; ++index) {
            if (search_state.time_brackets.flags[index] != 0) {
                EXPECT_EQ(search_state.time_brackets.flags[index], 1U);
                found = index;
                ++set;
            }
        }
        EXPECT_EQ(set, 1U);
        return found;
    }

    // Phase and depth as think finds them for the position.
    static std::int32_t depth_for(std::string_view fen)
    {
        Board board = board_from_fen(fen);
        const Board before = board;
        prepare_eval_state(board);
        search_state.game_phase = classify_game_phase(board);
        const std::int32_t depth = choose_search_depth(board);
        EXPECT_TRUE(boards_equal(board, before));
        release_eval_state();
        return depth;
    }

    // Runs a think and splits what it printed into lines.
    std::int32_t run_think(Board& board)
    {
        testing::internal::CaptureStdout();
        const std::int32_t score = think(board);
        const std::string output = testing::internal::GetCapturedStdout();
        lines.clear();
        std::size_t start = 0;
        while (start < output.size()) {
            const std::size_t end = output.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "unterminated output: " << output.substr(start);
            if (end == std::string::npos) {
                break;
            }
            lines.push_back(output.substr(start, end - start));
            start = end + 1;
        }
        return score;
    }

    // The depth field of every post line after the first line, each checked for its form.
    std::vector<std::int32_t> post_depths() const
    {
        std::vector<std::int32_t> depths;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::optional<PostLine> post = parse_post_line(lines[i]);
            EXPECT_TRUE(post.has_value()) << lines[i];
            if (!post.has_value()) {
                continue;
            }
            EXPECT_GE(post->depth, 0) << lines[i];
            EXPECT_LE(post->moves.size(), static_cast<std::size_t>(post->depth)) << lines[i];
            depths.push_back(post->depth);
        }
        return depths;
    }

    std::vector<std::string> lines;
};

TEST_F(ThinkTest, TimeLeftFallsIntoExactlyOneBracket)
{
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {-5, 0},     {0, 0},      {800, 0},     {801, 1},      {2100, 1},      {2101, 2},    {7100, 2},
        {7101, 3},   {23000, 3},  {23001, 4},   {99000, 4},    {99001, 5},     {410000, 5},  {410001, 6},
        {1100000, 6}, {1100001, 7}, {4400000, 7}, {4400001, 8}, {INT32_MAX, 8},
    };
    for (const auto& [time, expected] : cases) {
        receive_time(time);
        EXPECT_EQ(bracket(), expected) << "time " << time;
    }
}

struct PhaseCase {
    std::string_view name;
    std::string_view fen;
    GamePhase phase;
};

TEST_F(ThinkTest, GamePhaseFollowsHomeSquaresLeadAndMaterial)
{
    const PhaseCase cases[] = {
        {"start", START_FEN, PHASE_OPENING},
        {"18 home squares", "rnbqkbnr/6pp/8/8/8/8/6PP/RNBQKBNR w KQkq - 0 1", PHASE_OPENING},
        {"17 home squares", "rnbqkbnr/6pp/8/8/8/8/7P/RNBQKBNR w KQkq - 0 1", PHASE_MIDDLEGAME},
        {"KQ v K", "4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1", PHASE_MATING},
        {"K v KQ", "4k3/3q4/8/8/8/8/8/4K3 b - - 0 1", PHASE_MATING},
        {"KBN v K", "4k3/8/8/8/8/8/3BN3/4K3 w - - 0 1", PHASE_MATING},
        {"KBP v K", "4k3/8/8/8/8/8/3BP3/4K3 w - - 0 1", PHASE_LATE_ENDGAME},
        {"KBNP v K: a pawn and no heavy piece", "4k3/8/8/8/8/4P3/3BN3/4K3 w - - 0 1", PHASE_LATE_ENDGAME},
        {"KQR v KR", "4k3/8/5r2/8/8/8/2QR4/4K3 w - - 0 1", PHASE_MATING},
        {"KQR v KRB: weaker side above 700", "4k3/8/5rb1/8/8/8/2QR4/4K3 w - - 0 1", PHASE_LATE_ENDGAME},
        {"total 2800", "4k3/8/1r3r2/p1p1p1p1/P1P1P1P1/1R3R2/8/4K3 w - - 0 1", PHASE_LATE_ENDGAME},
        {"total 2810", "4k3/8/1rb2r2/p7/P1P1P1P1/1R3R2/8/4K3 w - - 0 1", PHASE_ENDGAME},
        {"total 4300", "4k3/8/1r1q1r2/p1p5/P1P5/1R1Q1R2/8/4K3 w - - 0 1", PHASE_ENDGAME},
        {"total 4310", "4k3/8/1r1q1b2/p1p1p1p1/P1P5/1R1Q1R2/8/4K3 w - - 0 1", PHASE_MIDDLEGAME},
        {"middlegame", MIDDLEGAME_FEN, PHASE_MIDDLEGAME},
    };
    for (const PhaseCase& c : cases) {
        const Board board = board_from_fen(c.fen);
        Board root = board;
        prepare_eval_state(root);
        EXPECT_EQ(classify_game_phase(board), c.phase) << c.name;
        release_eval_state();
    }
}

struct DepthCase {
    std::string_view name;
    std::string_view fen;
    std::int32_t time;  // centiseconds of a "time" command; negative: none received
    std::int32_t increment;
    std::int32_t fixed_depth;
    std::int32_t depth;
    std::int32_t fixed_depth_after;
};

TEST_F(ThinkTest, SearchDepthFromClockPhaseAndMoves)
{
    const DepthCase cases[] = {
        {"start, no time: 40 moves raise 5 to 6", START_FEN, -1, 0, 0, 6, 0},
        {"start, time 500: 2 raised to the floor 3", START_FEN, 500, 0, 0, 3, 0},
        {"sd 20 is capped at 16", START_FEN, -1, 0, 20, 16, 16},
        {"sd 4", START_FEN, 500, 0, 4, 4, 4},
        {"middlegame, bracket 0, increment 12", MIDDLEGAME_FEN, 500, 12, 0, 4, 0},
        {"middlegame, bracket 0, increment 5", MIDDLEGAME_FEN, 500, 5, 0, 3, 0},
        {"middlegame, bracket 0, no increment", MIDDLEGAME_FEN, 500, 0, 0, 3, 0},
        {"own promotions count 21 more", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", -1, 0, 0, 7, 0},
        {"the other side's promotions count 7 more", "4k3/P7/8/8/8/8/8/4K3 b - - 0 1", -1, 0, 0, 9, 0},
        {"bracket 8 raises the phase cap", START_FEN, 4400001, 0, 0, 7, 0},
    };
    for (const DepthCase& c : cases) {
        reset_search_state();
        if (c.time >= 0) {
            receive_time(c.time);
        }
        search_state.level_increment = c.increment;
        search_state.fixed_depth = c.fixed_depth;
        EXPECT_EQ(depth_for(c.fen), c.depth) << c.name;
        EXPECT_EQ(search_state.fixed_depth, c.fixed_depth_after) << c.name;
    }
}

// The depth choice with the phase given, as think would have classified it.
std::int32_t depth_in_phase(std::string_view fen, GamePhase phase)
{
    Board board = board_from_fen(fen);
    prepare_eval_state(board);
    search_state.game_phase = phase;
    const std::int32_t depth = choose_search_depth(board);
    release_eval_state();
    return depth;
}

// A knight and two kings (12 moves, no queen) raise the base depth by all five steps: 9 + 5
// in bracket 7, 10 + 5 in bracket 8. The phase's cap 6 + 2 * phase (one more in bracket 8)
// then decides.
TEST_F(ThinkTest, EachPhaseCapsTheDepth)
{
    constexpr std::string_view SPARSE_FEN = "4k3/8/8/8/8/8/8/N3K3 w - - 0 1";
    struct Case {
        std::int32_t time;
        std::int32_t depths[5];  // by phase
    };
    const Case cases[] = {
        {4400000, {6, 8, 10, 12, 14}},
        {4400001, {7, 9, 11, 13, 15}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t phase = PHASE_OPENING; phase <= PHASE_MATING; ++phase) {
            reset_search_state();
            receive_time(c.time);
            EXPECT_EQ(depth_in_phase(SPARSE_FEN, static_cast<GamePhase>(phase)), c.depths[phase])
                << "time " << c.time << ", phase " << phase;
        }
    }
}

// An increment above 4 lifts the depth to phase / 2 + 3, above 9 to phase / 2 + 4. The start
// position in bracket 0 comes to depth 3 in the opening; the middlegame position in bracket 3
// comes to depth 4 when taken as the mating phase (floors 5 and 6).
TEST_F(ThinkTest, IncrementRaisesTheDepthOnlyPastItsThresholds)
{
    struct Case {
        std::string_view fen;
        std::int32_t time;
        GamePhase phase;
        std::int32_t increment;
        std::int32_t depth;
    };
    const Case cases[] = {
        {START_FEN, 500, PHASE_OPENING, 4, 3},         {START_FEN, 500, PHASE_OPENING, 5, 3},
        {START_FEN, 500, PHASE_OPENING, 9, 3},         {START_FEN, 500, PHASE_OPENING, 10, 4},
        {MIDDLEGAME_FEN, 23000, PHASE_MATING, 0, 4},   {MIDDLEGAME_FEN, 23000, PHASE_MATING, 4, 4},
        {MIDDLEGAME_FEN, 23000, PHASE_MATING, 5, 5},   {MIDDLEGAME_FEN, 23000, PHASE_MATING, 9, 5},
        {MIDDLEGAME_FEN, 23000, PHASE_MATING, 10, 6},
    };
    for (const Case& c : cases) {
        reset_search_state();
        receive_time(c.time);
        search_state.level_increment = c.increment;
        EXPECT_EQ(depth_in_phase(c.fen, c.phase), c.depth)
            << c.fen << ", phase " << c.phase << ", increment " << c.increment;
    }
}

TEST(DeepeningAllowed, WeightedTimeMustStayBelowThePhaseShare)
{
    struct Case {
        GamePhase phase;
        std::int32_t last_post_time;
        std::int32_t time_budget;
        bool allowed;
    };
    const Case cases[] = {
        {PHASE_OPENING, 12, 2900, true},   {PHASE_OPENING, 13, 2900, false}, {PHASE_MATING, 4, 420, true},
        {PHASE_MATING, 5, 420, false},     {PHASE_ENDGAME, 0, 24, false},    {PHASE_ENDGAME, 0, 25, true},
        {PHASE_OPENING, 0, 0, false},      {PHASE_OPENING, 0, -100, false},  {PHASE_MIDDLEGAME, 3, 1000000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deepening_allowed(c.phase, c.last_post_time, c.time_budget), c.allowed)
            << "phase " << c.phase << " t " << c.last_post_time << " budget " << c.time_budget;
    }
}

TEST(ElapsedCentiseconds, WholeCentisecondsAlsoAcrossAClockWrap)
{
    constexpr std::int64_t per_centisecond = CLOCKS_PER_SEC / 100;
    EXPECT_EQ(elapsed_centiseconds<std::clock_t>(1000, 1000 + 3 * CLOCKS_PER_SEC), 300);
    EXPECT_EQ(elapsed_centiseconds<std::clock_t>(0, per_centisecond - 1), 0);
    // A 32-bit processor clock passes its largest value within an hour of processor time.
    EXPECT_EQ(elapsed_centiseconds<std::int32_t>(INT32_MAX - 999'999, INT32_MIN + 1'000'000),
              2'000'000 / per_centisecond);
    EXPECT_EQ(elapsed_centiseconds<std::clock_t>(LONG_MAX - 49'999, LONG_MIN + 50'000), 100'000 / per_centisecond);
}

// The node count prints as its low 32 bits, signed; the line shows at most root_depth moves.
TEST_F(ThinkTest, PostLineFormat)
{
    struct Case {
        std::vector<std::string_view> line;
        std::uint32_t root_depth;
        std::uint64_t node_count;
        std::string_view expected;  // with "T" for the time field
    };
    const Case cases[] = {
        {{"a2a3", "b7b6", "c2c4", "e7e8q", "e2e4"}, 3, (std::uint64_t{1} << 32) + 5, "3 -12 T 5 a2a3 b7b6 c2c4 \n"},
        {{"e7e8Q", "a7a5"}, 4, 0xFFFFFFFFU, "4 -12 T -1 e7e8Q a7a5 \n"},
        {{}, 2, 12, "2 -12 T 12 \n"},
    };
    for (const Case& c : cases) {
        search_state.current_pv = PvLine{};
        for (std::string_view text : c.line) {
            std::copy(text.begin(), text.end(), search_state.current_pv.moves[search_state.current_pv.count++]);
        }
        search_state.root_depth = c.root_depth;
        search_state.node_count = c.node_count;
        search_state.think_start_time = std::clock();
        testing::internal::CaptureStdout();
        print_post_line(-12);
        const std::string printed = testing::internal::GetCapturedStdout();

        ASSERT_FALSE(printed.empty());
        ASSERT_EQ(printed.back(), '\n');
        const std::optional<PostLine> post = parse_post_line(std::string_view(printed).substr(0, printed.size() - 1));
        ASSERT_TRUE(post.has_value()) << printed;
        EXPECT_EQ(post->centiseconds, search_state.last_post_time);
        std::string expected(c.expected);
        expected.replace(expected.find('T'), 1, std::to_string(post->centiseconds));
        EXPECT_EQ(printed, expected);
    }
}

// The start position without a clock: the first line, the depth-4 pre-search, the depth-6
// main search, and no deepening (time_budget is 0).
TEST_F(ThinkTest, StartPositionPreSearchesAtFourAndSearchesAtSix)
{
    Board board = board_from_fen(START_FEN);
    const Board before = board;
    const std::int32_t score = run_think(board);

    ASSERT_GE(lines.size(), 3U);
    const std::string_view first = lines[0];
    ASSERT_TRUE(first.starts_with("0 ") && first.ends_with(" 0 1")) << first;
    EXPECT_TRUE(is_integer(first.substr(2, first.size() - 6))) << first;
    const std::vector<std::int32_t> depths = post_depths();
    const auto fours = static_cast<std::size_t>(std::count(depths.begin(), depths.end(), 4));
    ASSERT_GE(fours, 1U);
    EXPECT_EQ(fours + static_cast<std::size_t>(std::count(depths.begin(), depths.end(), 6)), depths.size());
    EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
    EXPECT_EQ(depths.back(), 6);

    EXPECT_EQ(search_state.search_depth, 6);
    EXPECT_EQ(search_state.last_root_score, score);
    EXPECT_TRUE(boards_equal(board, before));
    char best[PV_MOVE_TEXT] = {};
    move_text(search_state.best_move, best);
    EXPECT_EQ(std::string(best), std::string(search_state.current_pv.moves[0]));
    EXPECT_EQ(search_state.previous_pv.count, search_state.current_pv.count);
    EXPECT_EQ(search_state.follow_previous_pv, 0U);
    EXPECT_EQ(search_state.follow_predicted_pv, 0U);
    EXPECT_EQ(eval_state.white_pawn_list, nullptr);
    EXPECT_EQ(eval_state.black_knight_list, nullptr);
}

// "time 500": bracket 0 and depth 3, no pre-search; deeper searches follow one ply at a time
// while the clock allows.
TEST_F(ThinkTest, ShortClockSearchesFromDepthThreeWithoutPreSearch)
{
    receive_time(500);
    Board board = board_from_fen(START_FEN);
    run_think(board);
    const std::vector<std::int32_t> depths = post_depths();
    ASSERT_FALSE(depths.empty());
    EXPECT_EQ(depths.front(), 3);
    for (std::size_t i = 1; i < depths.size(); ++i) {
        EXPECT_TRUE(depths[i] == depths[i - 1] || depths[i] == depths[i - 1] + 1) << i;
    }
    EXPECT_LE(depths.back(), static_cast<std::int32_t>(MAX_SEARCH_DEPTH));
    EXPECT_EQ(search_state.search_depth, depths.back());
}

// "sd 4": a pre-search at 2, the main search at 4, and no deepening despite the budget.
TEST_F(ThinkTest, FixedDepthFourPreSearchesAtTwoAndStops)
{
    search_state.fixed_depth = 4;
    search_state.time_budget = 1000000;
    Board board = board_from_fen(MIDDLEGAME_FEN);
    run_think(board);
    const std::vector<std::int32_t> depths = post_depths();
    ASSERT_FALSE(depths.empty());
    EXPECT_EQ(depths.front(), 2);
    EXPECT_EQ(depths.back(), 4);
    for (std::int32_t depth : depths) {
        EXPECT_TRUE(depth == 2 || depth == 4) << depth;
    }
    EXPECT_EQ(search_state.search_depth, 4);
}

// A think whose root chooses nothing leaves no move to play, whatever an earlier think chose.
TEST_F(ThinkTest, RootWithoutChoiceLeavesNoBestMove)
{
    const std::string_view fens[] = {
        "7k/5K2/6Q1/8/8/8/8/8 b - - 0 1",       // stalemate
        "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",       // mated
        "4k3/8/8/8/8/8/8/R3K2r b - - 0 1",      // the enemy king can be taken
    };
    for (std::string_view fen : fens) {
        search_state.fixed_depth = 2;
        Board start = board_from_fen(START_FEN);
        run_think(start);
        ASSERT_NE(search_state.best_move.piece, EMPTY);

        Board board = board_from_fen(fen);
        run_think(board);
        EXPECT_EQ(search_state.best_move.piece, EMPTY) << fen;
    }
}

// The think that follows a predicted reply searches the rest of the line first and clears the
// prediction when it ends.
TEST_F(ThinkTest, PredictionIsClearedAfterTheThink)
{
    search_state.fixed_depth = 3;
    Board board = board_from_fen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    for (std::string_view text : {"g1f3", "b8c6"}) {
        std::copy(text.begin(), text.end(), search_state.predicted_pv.moves[search_state.predicted_pv.count++]);
    }
    search_state.prediction_hit = 1;
    run_think(board);
    EXPECT_EQ(search_state.prediction_hit, 0U);
    EXPECT_EQ(search_state.follow_predicted_pv, 0U);
    EXPECT_EQ(search_state.follow_previous_pv, 0U);
    ASSERT_GE(lines.size(), 2U);
    // The first root move searched is the predicted one, and it opens the first root line.
    EXPECT_NE(lines[1].find(" g1f3 "), std::string::npos) << lines[1];
}

}  // namespace
