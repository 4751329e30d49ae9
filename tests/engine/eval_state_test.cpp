/*
 * Checks the figures, piece lists and move-target maps that prepare_eval_state gathers from a
 * board into the global eval_state, and the linked square lists beneath them. The position tests
 * run in a fixed order: the state is reset, a position is prepared, the fields are read, and the
 * state is released before the next position. Because eval_state is shared by these tests,
 * whatever a release does not clear carries over to the next one. The list tests work on a list of
 * their own and leave that state alone. Small helpers turn squares, lists and maps into text or
 * sums that can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "tests/support/fen.h"

namespace {

// Takes file and rank from 0, so (4, 0) is "e1". The casts are needed because the braces build the
// string from a list of chars, where narrowing is an error.
std::string square_name(std::uint32_t file, std::uint32_t rank)
{
    return {static_cast<char>('a' + file), static_cast<char>('1' + rank)};
}

// The squares of a list from its head, e.g. "h2 g2".
std::string list_text(const SquareNode* list)
{
    std::string text;
    for (const SquareNode* node = list; node != nullptr; node = node->next) {
        if (!text.empty()) {
            text += ' ';
        }
        text += square_name(node->file, node->rank);
    }
    return text;
}

// Every node but the head points back at the node before it.
bool links_consistent(const SquareNode* list)
{
    // Stops at the last node, and at once for an empty list. The head's own `prev` is not looked
    // at here.
    for (const SquareNode* node = list; node != nullptr && node->next != nullptr; node = node->next) {
        if (node->next->prev != node) {
            return false;
        }
    }
    return true;
}

// Adds the entries instead of counting the nonzero ones, so a square marked 2 would show up as a
// sum that no longer matches the target count.
std::uint32_t ones(const std::uint32_t (&map)[8][8])
{
    std::uint32_t count = 0;
    for (const auto& file : map) {
        for (std::uint32_t entry : file) {
            count += entry;
        }
    }
    return count;
}

bool lists_empty()
{
    for (PieceCode code = WHITE_QUEEN; code <= BLACK_PAWN; ++code) {
        // The range passes over the black king as well, so a null from piece_list is taken as "no
        // list for this code" and tested before it is followed.
        if (SquareList* list = piece_list(code); list != nullptr && *list != nullptr) {
            return false;
        }
    }
    return true;
}

// Each test starts and ends with the state empty, as between thinks.
class EvalStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset_eval_state(); }
    // Several tests have already released the state when this runs, so a release of an empty state
    // must do nothing harmful.
    void TearDown() override { release_eval_state(); }

    // Call release_eval_state before preparing a second position in the same test. The board is
    // kept in the fixture so that it can be inspected after the call.
    void prepare(std::string_view fen)
    {
        board = board_from_fen(fen);
        prepare_eval_state(board);
    }

    Board board{};
};

TEST_F(EvalStateTest, StartPositionFigures)
{
    prepare(START_FEN);
    EXPECT_EQ(eval_state.root_material_diff, 0);
    // Each side counts 950 + 2*500 + 2*310 + 2*290 + 8*100 = 3950 without its king, and the total
    // adds both sides.
    EXPECT_EQ(eval_state.root_material_total, 7900);
    EXPECT_EQ(eval_state.material_diff_change, 0);
    EXPECT_EQ(eval_state.material_total_change, 0);
    EXPECT_EQ(eval_state.white_pawns, 8);
    EXPECT_EQ(eval_state.black_pawns, 8);
    for (std::uint32_t file = 0; file < 8; ++file) {
        EXPECT_EQ(eval_state.white_home[file], 1U) << "file " << file;
        EXPECT_EQ(eval_state.black_home[file], 1U) << "file " << file;
    }
    EXPECT_EQ(eval_state.white_castled, 0U);
    EXPECT_EQ(eval_state.black_castled, 0U);
    // Sixteen pawn moves and four knight moves make 20, but only 16 squares: the knights land on
    // a3, c3, f3 and h3, which pawns reach too. Black is counted as well although White is to
    // move.
    EXPECT_EQ(eval_state.white_move_count, 20);
    EXPECT_EQ(eval_state.black_move_count, 20);
    EXPECT_EQ(eval_state.white_target_count, 16);
    EXPECT_EQ(eval_state.black_target_count, 16);
    EXPECT_EQ(square_name(eval_state.white_king.file, eval_state.white_king.rank), "e1");
    EXPECT_EQ(square_name(eval_state.black_king.file, eval_state.black_king.rank), "e8");
}

// Entries are pushed at the front while the board is scanned file by file, rank by rank.
TEST_F(EvalStateTest, StartPositionListsInReverseScanOrder)
{
    prepare(START_FEN);
    EXPECT_EQ(list_text(eval_state.white_pawn_list), "h2 g2 f2 e2 d2 c2 b2 a2");
    EXPECT_EQ(list_text(eval_state.black_pawn_list), "h7 g7 f7 e7 d7 c7 b7 a7");
    EXPECT_EQ(list_text(eval_state.white_rook_list), "h1 a1");
    EXPECT_EQ(list_text(eval_state.black_knight_list), "g8 b8");
    EXPECT_EQ(list_text(eval_state.white_queen_list), "d1");
    EXPECT_EQ(list_text(eval_state.black_bishop_list), "f8 c8");
    EXPECT_TRUE(links_consistent(eval_state.white_pawn_list));
}

TEST_F(EvalStateTest, MapsCountMovesAndSquaresOfBothSides)
{
    struct Case {
        std::string_view fen;
        std::uint16_t white_moves, white_targets, black_moves, black_targets;
    };
    const Case cases[] = {
        {START_FEN, 20, 16, 20, 16},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 20, 16, 20, 16},
        // Four promotion choices to one square count as four moves and one target.
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 9, 6, 5, 5},
        // A side without pieces has no moves and an empty map.
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", 0, 0, 5, 5},
        {"4k3/8/8/8/8/8/8/8 b - - 0 1", 0, 0, 5, 5},
    };
    // The release at the end of each round gives the next position an empty state to start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        prepare(c.fen);
        EXPECT_EQ(eval_state.white_move_count, c.white_moves);
        EXPECT_EQ(eval_state.white_target_count, c.white_targets);
        EXPECT_EQ(eval_state.black_move_count, c.black_moves);
        EXPECT_EQ(eval_state.black_target_count, c.black_targets);
        // Ties the map to its counter: the marks must add up to the number of distinct squares,
        // not to the number of moves.
        EXPECT_EQ(ones(eval_state.white_targets), c.white_targets);
        EXPECT_EQ(ones(eval_state.black_targets), c.black_targets);
        release_eval_state();
    }
}

TEST_F(EvalStateTest, MapSetsExactlyTheDestinations)
{
    prepare("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    // Listed file by file and by rank within a file, the order in which the loops below collect
    // the marks. The pawn gives b8 and the king on e1 the other five.
    const std::vector<std::string> white_expected = {"b8", "d1", "d2", "e2", "f1", "f2"};
    std::vector<std::string> white_marked;
    for (std::uint32_t file = 0; file < 8; ++file) {
        for (std::uint32_t rank = 0; rank < 8; ++rank) {
            if (eval_state.white_targets[file][rank] != 0) {
                white_marked.push_back(square_name(file, rank));
            }
        }
    }
    EXPECT_EQ(white_marked, white_expected);
}

// Mapping one side rewrites its own map and leaves the other side's as it was.
TEST_F(EvalStateTest, MappingOneSideLeavesTheOther)
{
    prepare(START_FEN);
    const Board lone_king = board_from_fen("4k3/8/8/8/8/8/8/8 b - - 0 1");
    // The side comes from the board, the moves from the second argument. A null list means no
    // moves, so Black drops to 0 although the king on e8 has squares to go to.
    map_move_targets(lone_king, nullptr);
    EXPECT_EQ(eval_state.black_move_count, 0);
    EXPECT_EQ(eval_state.black_target_count, 0);
    // The 16 marks of the start position must be wiped, not merely left uncounted.
    EXPECT_EQ(ones(eval_state.black_targets), 0U);
    EXPECT_EQ(eval_state.white_move_count, 20);
    EXPECT_EQ(eval_state.white_target_count, 16);
}

TEST_F(EvalStateTest, PrepareLeavesTheBoardAsItWas)
{
    for (std::string_view fen : {START_FEN, std::string_view("4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
                                 std::string_view("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3")}) {
        SCOPED_TRACE(fen);
        // Parsed separately, because `board` is the very object handed to prepare_eval_state and
        // could not serve as its own reference.
        const Board before = board_from_fen(fen);
        prepare(fen);
        EXPECT_TRUE(boards_equal(board, before));
        release_eval_state();
    }
}

TEST_F(EvalStateTest, CastledFlagsSayWhetherTheKingIsOffItsHomeSquare)
{
    struct Case {
        std::string_view fen;
        std::uint32_t white_castled, black_castled;
    };
    // The flag looks only at where the king stands, not at how it got there: a White king on d1
    // counts as castled.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0},
        {"6k1/8/8/8/8/8/8/6K1 w - - 0 1", 1, 1},
        {"4k3/8/8/8/8/8/8/3K4 w - - 0 1", 1, 0},
        // A Black king on e1 is not White's king.
        {"8/8/8/8/8/8/8/4k2K w - - 0 1", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        prepare(c.fen);
        EXPECT_EQ(eval_state.white_castled, c.white_castled);
        EXPECT_EQ(eval_state.black_castled, c.black_castled);
        release_eval_state();
    }
}

TEST_F(EvalStateTest, HomeFlagsNeedTheHomePieceOfTheFile)
{
    // Knight and bishop swapped on the king side; a Black rook on a1; h8 empty.
    prepare("rnbqkbn1/8/8/8/8/8/8/rNBQKNB1 w - - 0 1");
    // Indexed by file. On a1 the piece is a rook but of the wrong colour, f1 and g1 hold the wrong
    // kinds and h1 is empty, so all four are 0.
    const std::uint32_t white_expected[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    const std::uint32_t black_expected[8] = {1, 1, 1, 1, 1, 1, 1, 0};
    for (std::uint32_t file = 0; file < 8; ++file) {
        EXPECT_EQ(eval_state.white_home[file], white_expected[file]) << "file " << file;
        EXPECT_EQ(eval_state.black_home[file], black_expected[file]) << "file " << file;
    }
}

// The second position has no Black king, so e8 from the first one must survive both the release
// and the new preparation. A stored king square is therefore no proof that the king is on the
// board.
TEST_F(EvalStateTest, MissingKingKeepsItsLastSquare)
{
    prepare("4k3/8/8/8/8/8/8/3K4 w - - 0 1");
    release_eval_state();
    prepare("8/8/8/8/8/8/8/6K1 w - - 0 1");
    EXPECT_EQ(square_name(eval_state.white_king.file, eval_state.white_king.rank), "g1");
    EXPECT_EQ(square_name(eval_state.black_king.file, eval_state.black_king.rank), "e8");
}

TEST_F(EvalStateTest, PawnsOnTheEdgeRanksAreListedAndCounted)
{
    prepare("P3k3/8/8/8/8/8/8/p3K2P w - - 0 1");
    EXPECT_EQ(eval_state.white_pawns, 2);
    EXPECT_EQ(eval_state.black_pawns, 1);
    // The scan finishes the a-file before it reaches the h-file, so a8 is pushed first and h1 ends
    // up at the head.
    EXPECT_EQ(list_text(eval_state.white_pawn_list), "h1 a8");
    EXPECT_EQ(list_text(eval_state.black_pawn_list), "a1");
    EXPECT_EQ(eval_state.root_material_diff, 100);
    EXPECT_EQ(eval_state.root_material_total, 300);
}

TEST_F(EvalStateTest, MaterialCountsEveryPieceButTheKings)
{
    prepare("r3k3/1q6/8/8/8/8/2N5/1B2K3 w - - 0 1");
    // White minus Black, 600 - 1450 = -850, while the total adds the two to 2050.
    EXPECT_EQ(eval_state.root_material_diff, 290 + 310 - 500 - 950);
    EXPECT_EQ(eval_state.root_material_total, 290 + 310 + 500 + 950);
}

TEST_F(EvalStateTest, ReleaseEmptiesEverythingButTheKingSquares)
{
    prepare(START_FEN);
    // Planted by hand to give the release something to clear here, and in the accumulator
    // something it must leave alone.
    eval_state.white_pawns_per_file[3] = 2;
    eval_state.eval_accumulator = 17;
    release_eval_state();
    EXPECT_TRUE(lists_empty());
    EXPECT_EQ(eval_state.root_material_total, 0);
    EXPECT_EQ(eval_state.white_pawns, 0);
    EXPECT_EQ(eval_state.white_move_count, 0);
    EXPECT_EQ(eval_state.white_target_count, 0);
    EXPECT_EQ(ones(eval_state.white_targets), 0U);
    EXPECT_EQ(eval_state.white_home[0], 0U);
    EXPECT_EQ(eval_state.white_pawns_per_file[3], 0);
    EXPECT_EQ(eval_state.eval_accumulator, 17);
    EXPECT_EQ(square_name(eval_state.black_king.file, eval_state.black_king.rank), "e8");
    // The release keeps this field, so without this line the 17 would leak into later tests.
    eval_state.eval_accumulator = 0;
}

TEST_F(EvalStateTest, ClearingCountersKeepsTheLists)
{
    prepare(START_FEN);
    // Zeroes the numbers only. The list nodes stay allocated and are still freed by the release in
    // TearDown.
    clear_eval_counters();
    EXPECT_EQ(eval_state.white_pawns, 0);
    EXPECT_EQ(eval_state.black_castled, 0U);
    EXPECT_EQ(eval_state.black_move_count, 0);
    EXPECT_EQ(list_text(eval_state.white_rook_list), "h1 a1");
    EXPECT_EQ(square_name(eval_state.white_king.file, eval_state.white_king.rank), "e1");
}

// A list built by pushing a1, b2, c3, d4, e5: head e5.
class SquareListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::uint32_t step = 0; step < 5; ++step) {
            // Using the step as both file and rank gives five squares that differ in both
            // coordinates.
            square_list_push(&list, step, step);
        }
    }
    void TearDown() override { free_square_list(&list); }

    // A loose node that serves as a search key or as a new square. Nodes are matched by file and
    // rank, so its null links do not matter.
    static SquareNode square(std::uint32_t file, std::uint32_t rank) { return {file, rank, nullptr, nullptr}; }

    SquareList list = nullptr;
};

TEST_F(SquareListTest, PushPutsNewestFirst)
{
    EXPECT_EQ(list_text(list), "e5 d4 c3 b2 a1");
    // Checked separately because links_consistent does not look behind the head.
    EXPECT_EQ(list->prev, nullptr);
    EXPECT_TRUE(links_consistent(list));
}

TEST_F(SquareListTest, RemoveUnlinksHeadMiddleAndTail)
{
    // Removing the head has to change `list` itself, which is why the functions take the address
    // of the head pointer.
    square_list_remove(&list, square(4, 4));
    EXPECT_EQ(list_text(list), "d4 c3 b2 a1");
    square_list_remove(&list, square(2, 2));
    EXPECT_EQ(list_text(list), "d4 b2 a1");
    square_list_remove(&list, square(0, 0));
    EXPECT_EQ(list_text(list), "d4 b2");
    EXPECT_TRUE(links_consistent(list));
    square_list_remove_if_present(&list, 1, 1);
    // By now d4 is the only node left, so taking it out must leave a null head.
    square_list_remove_if_present(&list, 3, 3);
    EXPECT_EQ(list, nullptr);
}

TEST_F(SquareListTest, RemovingAMissingSquareChangesNothing)
{
    square_list_remove(&list, square(7, 7));
    // a2 shares its file with a1 in the list, so a match on one coordinate alone would wrongly
    // remove a1.
    square_list_remove_if_present(&list, 0, 1);
    EXPECT_EQ(list_text(list), "e5 d4 c3 b2 a1");
    SquareList empty = nullptr;
    square_list_remove_if_present(&empty, 0, 0);
    square_list_remove(&empty, square(0, 0));
    EXPECT_EQ(empty, nullptr);
}

TEST_F(SquareListTest, RemoveTakesOnlyTheFirstOfTwoEqualSquares)
{
    // The list is now c3 e5 d4 c3 b2 a1. Only the copy at the front may go, which brings back the
    // original order.
    square_list_push(&list, 2, 2);
    square_list_remove(&list, square(2, 2));
    EXPECT_EQ(list_text(list), "e5 d4 c3 b2 a1");
}

TEST_F(SquareListTest, RelocateKeepsThePlace)
{
    // The node for c3 becomes h1 and stays third; removing and pushing again would have moved it
    // to the head.
    square_list_relocate(&list, square(2, 2), square(7, 0));
    EXPECT_EQ(list_text(list), "e5 d4 h1 b2 a1");
    // g7 is not in the list, so nothing changes and a8 is not added either.
    square_list_relocate(&list, square(6, 6), square(0, 7));
    EXPECT_EQ(list_text(list), "e5 d4 h1 b2 a1");
}

TEST_F(SquareListTest, FreeLeavesTheHeadNull)
{
    free_square_list(&list);
    EXPECT_EQ(list, nullptr);
    // The first call left a null head, so the second finds nothing to free; TearDown relies on
    // this once more.
    free_square_list(&list);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
