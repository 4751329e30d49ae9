// The capture search: material value, material updates, the capture negamax and the leaf.

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/leaf_cache.h"
#include "engine/piece_maps.h"
#include "engine/quiesce.h"
#include "engine/search_types.h"
#include "tests/engine/hand_moves.h"
#include "tests/support/live_blocks.h"
#include "tests/support/fen.h"

namespace {

struct MaterialCounters {
    std::int32_t root_diff;
    std::int32_t root_total;
    std::int32_t diff_change;
    std::int32_t total_change;
    std::int32_t white_pawns;
    std::int32_t black_pawns;
};

void set_counters(const MaterialCounters& counters)
{
    eval_state.root_material_diff = counters.root_diff;
    eval_state.root_material_total = counters.root_total;
    eval_state.material_diff_change = counters.diff_change;
    eval_state.material_total_change = counters.total_change;
    eval_state.white_pawns = counters.white_pawns;
    eval_state.black_pawns = counters.black_pawns;
}

MaterialCounters counters_now()
{
    return {eval_state.root_material_diff,    eval_state.root_material_total, eval_state.material_diff_change,
            eval_state.material_total_change, eval_state.white_pawns,         eval_state.black_pawns};
}

bool operator==(const MaterialCounters& a, const MaterialCounters& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::ostream& operator<<(std::ostream& out, const MaterialCounters& c)
{
    return out << "{diff " << c.root_diff << "+" << c.diff_change << ", total " << c.root_total << "+"
               << c.total_change << ", pawns " << c.white_pawns << "/" << c.black_pawns << "}";
}

class MaterialTest : public ::testing::Test {
protected:
    void TearDown() override { set_counters({}); }
};

TEST_F(MaterialTest, ScoreFavoursTheSideAheadFromTheMoversView)
{
    struct Case {
        const char* name;
        MaterialCounters counters;
        std::int32_t white_to_move;
        std::int32_t black_to_move;
    };
    const Case cases[] = {
        {"only kings", {0, 0, 0, 0, 0, 0}, 0, 0},
        {"equal material", {0, 7800, 0, 0, 8, 8}, 0, 0},
        {"white ahead 300 of 3000 with four pawns", {300, 3000, 0, 0, 4, 0}, 328, -328},
        {"black ahead 300 of 3000 with four pawns", {-300, 3000, 0, 0, 0, 4}, -328, 328},
        {"root plus the line's changes", {400, 3200, -100, -200, 4, 0}, 328, -328},
        {"no pawns, no pawn term", {500, 1000, 0, 0, 0, 3}, 600, -600},
        {"quotients truncate", {1, 7800, 0, 0, 8, 0}, 4, -4},
        {"negative quotients truncate toward zero", {-1, 7800, 0, 0, 0, 8}, -4, 4},
    };
    Board board = board_from_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    for (const Case& c : cases) {
        set_counters(c.counters);
        board.side_to_move = SIDE_WHITE;
        EXPECT_EQ(material_score(board), c.white_to_move) << c.name;
        board.side_to_move = SIDE_BLACK;
        EXPECT_EQ(material_score(board), c.black_to_move) << c.name;
    }
}

TEST_F(MaterialTest, MovesChangeTheCountersAndUndoRestoresThem)
{
    struct Case {
        const char* name;
        MoveNode move;
        MaterialCounters after;  // from {1000, 5000, 0, 0, 5, 5}
    };
    const Case cases[] = {
        {"white takes a rook", move_of("d1d8", WHITE_ROOK, BLACK_ROOK), {1000, 5000, 500, -500, 5, 5}},
        {"black takes a queen", move_of("d8d1", BLACK_ROOK, WHITE_QUEEN), {1000, 5000, -950, -950, 5, 5}},
        {"white takes a pawn", move_of("e4d5", WHITE_PAWN, BLACK_PAWN), {1000, 5000, 100, -100, 5, 4}},
        {"black takes en passant", move_of("d4e3", BLACK_PAWN, WHITE_PAWN, EMPTY, 1), {1000, 5000, -100, -100, 4, 5}},
        {"white takes a knight promoting to a queen",
         move_of("g7h8", WHITE_PAWN, BLACK_KNIGHT, WHITE_QUEEN),
         {1000, 5000, 1140, 560, 4, 5}},
        {"black promotes to a knight", move_of("b2b1", BLACK_PAWN, EMPTY, BLACK_KNIGHT), {1000, 5000, -190, 190, 5, 4}},
        {"a king counts with its value", move_of("a1a8", WHITE_ROOK, BLACK_KING), {1000, 5000, 20000, -20000, 5, 5}},
    };
    const MaterialCounters start{1000, 5000, 0, 0, 5, 5};
    for (const Case& c : cases) {
        set_counters(start);
        material_do_move(c.move);
        EXPECT_EQ(counters_now(), c.after) << c.name;
        material_undo_move(c.move);
        EXPECT_EQ(counters_now(), start) << c.name;
    }
}

// Positions are prepared as the root of a think; every call must leave the evaluation state,
// the board and the heap as it found them.
class CaptureSearchTest : public ::testing::Test {
protected:
    Board board{};

    void load(std::string_view fen, GamePhase phase = PHASE_MIDDLEGAME)
    {
        board = board_from_fen(fen);
        prepare_eval_state(board);
        search_state.game_phase = phase;
    }

    void TearDown() override
    {
        release_eval_state();
        search_state.game_phase = PHASE_OPENING;
    }

    template <typename Call>
    auto leaves_state_alone(Call call)
    {
        unsigned char state_before[sizeof eval_state];
        std::memcpy(state_before, &eval_state, sizeof eval_state);
        const Board board_before = board;
        const std::int64_t blocks = held_blocks();
        const auto result = call();
        EXPECT_EQ(held_blocks(), blocks) << "heap blocks left behind";
        EXPECT_EQ(std::memcmp(state_before, &eval_state, sizeof eval_state), 0) << "evaluation state changed";
        EXPECT_EQ(std::memcmp(&board_before, &board, sizeof board), 0) << "board changed";
        return result;
    }

    std::int32_t captures(std::int32_t alpha, std::int32_t beta, std::uint16_t depth)
    {
        return leaves_state_alone([&] { return quiesce_captures(board, alpha, beta, depth); });
    }

    std::int32_t leaf()
    {
        return leaves_state_alone([&] { return quiesce_leaf(board); });
    }
};

// White rook on e1 facing the Black king: 500 of material (700 with the trade-down bonus).
constexpr std::string_view ROOK_FACES_KING = "4k3/8/8/8/8/8/8/4RK2 w - - 0 1";

TEST_F(CaptureSearchTest, KingCaptureBelowTheLeaf)
{
    load(ROOK_FACES_KING);
    EXPECT_EQ(captures(-INFINITE_SCORE, INFINITE_SCORE, 0), 700) << "depth 0 only takes the material";
    EXPECT_EQ(captures(-INFINITE_SCORE, INFINITE_SCORE, 1), QSEARCH_KING_CAPTURE);
    EXPECT_EQ(captures(-INFINITE_SCORE, 701, 3), QSEARCH_KING_CAPTURE);
    EXPECT_EQ(captures(-INFINITE_SCORE, 700, 3), 700) << "stand-pat at beta comes before the king test";
}

TEST_F(CaptureSearchTest, FailSoftValuesLeaveTheWindow)
{
    // Qxd8 wins the rook: 512 before, 1150 after, and Black has no capture back.
    load("3r3k/8/8/8/8/8/8/K2Q4 w - - 0 1");
    EXPECT_EQ(captures(-INFINITE_SCORE, 600, 2), 1150) << "a cut-off returns the value that reached beta";
    EXPECT_EQ(captures(2000, 30000, 2), 1150) << "alpha never cuts and never bounds the result";
    EXPECT_EQ(captures(-INFINITE_SCORE, 500, 2), 512);
}

TEST_F(CaptureSearchTest, EnPassantCountsAtTheLeafOnly)
{
    load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(captures(-INFINITE_SCORE, INFINITE_SCORE, QUIESCE_DEPTH), 0);
    EXPECT_EQ(leaf(), 450);
}

TEST_F(CaptureSearchTest, LeafThatCanTakeTheKingIsMarked)
{
    const std::string_view positions[] = {
        ROOK_FACES_KING,
        "7k/6P1/8/8/8/8/8/K7 w - - 0 1",  // the capture is a promotion
        "4k3/8/8/8/8/8/3q4/4K3 b - - 0 1",
    };
    for (std::string_view fen : positions) {
        load(fen);
        EXPECT_EQ(leaf(), KING_CAPTURE) << fen;
        release_eval_state();
    }
}

TEST_F(CaptureSearchTest, LeafWithoutMovesDependsOnTheThreat)
{
    // Black's only pawn is blocked; the White rook can take it, which threatens only in the
    // late endgame. Material from Black's view: -533.
    constexpr std::string_view BLOCKED = "8/p7/R7/8/8/8/8/K7 b - - 0 1";
    load(BLOCKED, PHASE_MIDDLEGAME);
    EXPECT_EQ(leaf(), -533);
    release_eval_state();
    load(BLOCKED, PHASE_LATE_ENDGAME);
    EXPECT_EQ(leaf(), -INFINITE_SCORE);
}

TEST_F(CaptureSearchTest, QuietLeafWithoutThreatIsItsMaterial)
{
    load("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(leaf(), 700);
}

TEST_F(CaptureSearchTest, ThreatenedLeafHasNoStandPat)
{
    // The knight on a8 is attacked and both its squares are covered by pawns: -928 either
    // way, below the material value of -512.
    load("n6R/8/3P4/P7/8/8/8/8 b - - 0 1");
    EXPECT_EQ(leaf(), -928);
}

TEST_F(CaptureSearchTest, QuietMoveAheadOfAPromotingCaptureCutsIt)
{
    // b7xa8=Q (gain 1350) stands in no bucket, so it stays where generation put it. With the
    // knight's quiet moves generated after the pawn's they stand before it and the capture is
    // dropped; with them generated first every capture and promotion leads and is searched.
    load("r7/1P5N/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(leaf(), -134);
    release_eval_state();
    load("r7/1P6/8/8/8/8/8/2N5 w - - 0 1");
    EXPECT_EQ(leaf(), 1440);
}

// Within a window the leaf's value is exact strictly inside it; a value at or below the bottom
// bounds it from above, one at or above the top from below. Windows on both sides of the value,
// narrow and wide, half open and empty, on quiet, threatened and tactical leaves of both sides.
TEST_F(CaptureSearchTest, LeafWithinAWindowIsExactInsideAndBoundsOutside)
{
    const std::string_view positions[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 4 4",
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
        "n6R/8/3P4/P7/8/8/8/8 b - - 0 1",
        "3r3k/8/8/8/8/8/8/K2Q4 w - - 0 1",
        "r7/1P6/8/8/8/8/8/2N5 w - - 0 1",
        "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
        "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
        // The attacked knight's one capture loses it; a retreat keeps the material.
        "4k3/8/8/3n4/1PP1P3/P7/8/4K3 b - - 0 1",
    };
    const std::int32_t offsets[] = {-INFINITE_SCORE, -300, -50, -1, 0, 1, 50, 300, INFINITE_SCORE};
    for (std::string_view fen : positions) {
        load(fen, PHASE_MIDDLEGAME);
        const PieceMaps maps = piece_maps(board);
        const std::int32_t exact = leaves_state_alone([&] { return search_leaf(board, maps); });
        for (std::int32_t below : offsets) {
            for (std::int32_t above : offsets) {
                const auto side = [exact](std::int32_t offset) {
                    return offset == INFINITE_SCORE || offset == -INFINITE_SCORE ? offset : exact + offset;
                };
                const LeafWindow window{side(below), side(above)};
                if (window.low >= window.high) {
                    continue;
                }
                const std::int32_t value = leaves_state_alone([&] { return search_leaf_within(board, maps, window); });
                if (value <= window.low) {
                    EXPECT_LE(exact, value) << fen << " window " << window.low << " " << window.high;
                } else if (value >= window.high) {
                    EXPECT_GE(exact, value) << fen << " window " << window.low << " " << window.high;
                } else {
                    EXPECT_EQ(value, exact) << fen << " window " << window.low << " " << window.high;
                }
            }
        }
        release_eval_state();
    }
}

// A bound kept in the leaf table answers no caller that needs the leaf's own value: the leaf is
// searched again and its exact value kept, the position terms staying.
TEST_F(CaptureSearchTest, KeptBoundIsSearchedAgainForTheExactValue)
{
    load("3r3k/8/8/8/8/8/8/K2Q4 w - - 0 1", PHASE_MIDDLEGAME);
    const PieceMaps maps = piece_maps(board);
    LeafKey key;
    ASSERT_TRUE(make_leaf_key(board, maps, key));
    const std::int32_t exact = search_leaf(board, maps);
    for (LeafBound bound : {LeafBound::at_most, LeafBound::at_least}) {
        leaf_slot(key) = {key, leaf_value_word(exact + 77, bound), 123};
        EXPECT_EQ(leaf(), exact);
        EXPECT_EQ(slot_bound(leaf_slot(key)), LeafBound::exact);
        EXPECT_EQ(slot_value(leaf_slot(key)), exact);
        EXPECT_EQ(leaf_slot(key).position, 123);
    }
    forget_leaf_values();
}

TEST_F(CaptureSearchTest, ThreatCountsPawnCapturesOnlyInTheLateEndgame)
{
    struct Case {
        std::string_view fen;
        GamePhase phase;
        bool threat;
    };
    constexpr std::string_view PAWN_ONLY = "4k3/8/8/3p4/4P3/8/8/4K3 b - - 0 1";
    // White's only capture is e5xd6 en passant.
    constexpr std::string_view EN_PASSANT_ONLY = "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1";
    const Case cases[] = {
        {PAWN_ONLY, PHASE_OPENING, false},
        {PAWN_ONLY, PHASE_ENDGAME, false},
        {PAWN_ONLY, PHASE_LATE_ENDGAME, true},
        {PAWN_ONLY, PHASE_MATING, false},
        {EN_PASSANT_ONLY, PHASE_LATE_ENDGAME, true},
        {EN_PASSANT_ONLY, PHASE_ENDGAME, false},
        {"4k3/8/8/3n4/4P3/8/8/4K3 b - - 0 1", PHASE_MIDDLEGAME, true},
        {"4k3/8/8/8/8/8/8/4RK2 b - - 0 1", PHASE_MIDDLEGAME, true},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", PHASE_LATE_ENDGAME, false},
    };
    for (const Case& c : cases) {
        load(c.fen, c.phase);
        EXPECT_EQ(leaves_state_alone([&] { return opponent_threatens_capture(board); }), c.threat)
            << c.fen << " phase " << c.phase;
        release_eval_state();
    }
}

TEST(KeepLeadingCaptures, CutsAtTheFirstMoveThatNeitherCapturesNorPromotes)
{
    const MoveNode capture = move_of("d1d8", WHITE_ROOK, BLACK_ROOK);
    const MoveNode promotion = move_of("g7g8", WHITE_PAWN, EMPTY, WHITE_KNIGHT);
    const MoveNode promoting_capture = move_of("g7h8", WHITE_PAWN, BLACK_ROOK, WHITE_QUEEN);
    const MoveNode quiet = move_of("a2a3", WHITE_PAWN);
    struct Case {
        const char* name;
        std::vector<MoveNode> input;
        std::vector<MoveNode> kept;
    };
    const Case cases[] = {
        {"cut in the middle", {capture, promotion, quiet, promoting_capture}, {capture, promotion}},
        {"quiet first", {quiet, capture}, {}},
        {"nothing quiet", {capture, promoting_capture, promotion}, {capture, promoting_capture, promotion}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        OwnedList list(c.input);
        const std::int64_t blocks = held_blocks();
        keep_leading_captures(&list.head);
        EXPECT_EQ(texts_of(list.head), texts_of(c.kept)) << c.name;
        EXPECT_EQ(held_blocks(), blocks - static_cast<std::int64_t>(c.input.size() - c.kept.size()))
            << c.name << ": the cut moves must be freed";
    }
}

}  // namespace
