// List operations on move nodes, move comparison, copies and move texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/move.h"
#include "engine/move_gen.h"
#include "engine/square_node.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

using Texts = std::vector<std::string>;

// free_move_list takes the address of the caller's list variable, so it can set it to null after
// freeing. A null address and an empty list are both accepted.
TEST(MoveList, FreeCountAndEmptyLists)
{
    free_move_list(nullptr);
    MoveList empty = nullptr;
    free_move_list(&empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(count_moves(nullptr), 0u);

    MoveList list = generate_moves(board_from_fen(START_FEN));
    EXPECT_EQ(count_moves(list), 20u);
    free_move_list(&list);
    EXPECT_EQ(list, nullptr);
}

// Links differ between a and b, so equality can rest only on file and rank. c swaps the two
// numbers and must differ. A null square equals nothing, not even another null.
TEST(SquaresEqual, FileAndRankOnly)
{
    SquareNode a{3, 4, nullptr, nullptr};
    SquareNode b{3, 4, &a, &a};
    SquareNode c{4, 3, nullptr, nullptr};
    EXPECT_EQ(squares_equal(&a, &b), 1);
    EXPECT_EQ(squares_equal(&a, &c), 0);
    EXPECT_EQ(squares_equal(&a, nullptr), 0);
    EXPECT_EQ(squares_equal(nullptr, &a), 0);
    EXPECT_EQ(squares_equal(nullptr, nullptr), 0);
}

TEST(MovesEqual, ComparesTheMoveFieldsNotTheLinks)
{
    // Black's d5 pawn can be taken en passant on d6, so this move has both a captured piece and
    // the en-passant flag for the checks below to change.
    const Board board = board_from_fen("4k3/8/8/2Pp4/8/8/8/4K3 w - d6");
    const MoveNode capture = move_on(board, "c5d6");
    MoveNode other = capture;
    EXPECT_FALSE(moves_equal(nullptr, &capture));
    EXPECT_FALSE(moves_equal(&capture, nullptr));
    EXPECT_TRUE(moves_equal(&capture, &other));

    other.next = &other;
    other.prev = &other;
    other.from.next = &other.to;
    other.to.prev = &other.from;
    EXPECT_TRUE(moves_equal(&capture, &other)) << "links play no part";

    // Assigning the whole node again undoes the previous change, self-links included, so each
    // check below differs from capture in exactly one field.
    other = capture;
    other.en_passant = 0;
    EXPECT_FALSE(moves_equal(&capture, &other)) << "en-passant flag";
    other = capture;
    other.to.rank = 4;
    EXPECT_FALSE(moves_equal(&capture, &other)) << "destination rank";
    other = capture;
    other.from.file = 4;
    EXPECT_FALSE(moves_equal(&capture, &other)) << "origin file";
    other = capture;
    other.promotion = WHITE_QUEEN;
    EXPECT_FALSE(moves_equal(&capture, &other)) << "promotion";
    other = capture;
    other.captured = EMPTY;
    EXPECT_FALSE(moves_equal(&capture, &other)) << "captured";
    other = capture;
    other.piece = WHITE_KING;
    EXPECT_FALSE(moves_equal(&capture, &other)) << "piece";
}

// The start position's list, with its nodes reachable by their texts.
struct StartList {
    MoveList list = generate_moves(board_from_fen(START_FEN));
    ~StartList() { free_move_list(&list); }
    MoveNode* node(const std::string& text) const
    {
        for (MoveNode* n = list; n != nullptr; n = n->next) {
            char t[6];
            move_text(*n, t);
            if (text == t) return n;
        }
        return nullptr;
    }
};

TEST(MoveNodeAfter, RelinksBehindTheAnchorAndStepsTheCursorBack)
{
    StartList start;  // h2h4 h2h3 g2g4 g2g3 f2f4 ...
    // The anchor is the head, so start.list still points at the first node after the relinking and
    // the destructor frees the whole list.
    MoveNode* anchor = start.node("h2h4");
    MoveNode* cursor = start.node("f2f4");
    MoveNode* former_predecessor = start.node("g2g3");
    move_node_after(anchor, &cursor);
    EXPECT_EQ(cursor, former_predecessor);
    EXPECT_EQ(cursor->next, start.node("f2f3")) << "a walk continues with the node after the moved one";
    const Texts order = list_texts(start.list);
    EXPECT_EQ(Texts(order.begin(), order.begin() + 7),
              (Texts{"h2h4", "f2f4", "h2h3", "g2g4", "g2g3", "f2f3", "e2e4"}));
    EXPECT_TRUE(links_consistent(start.list));
    EXPECT_EQ(count_moves(start.list), 20u);
}

TEST(MoveNodeAfter, FromTheTailAndInPlace)
{
    StartList start;
    // Taking the tail away must leave b1a3 as the new last node, with a null next.
    MoveNode* tail = start.node("b1c3");
    MoveNode* cursor = tail;
    move_node_after(start.node("h2h4"), &cursor);
    EXPECT_EQ(cursor, start.node("b1a3"));
    EXPECT_EQ(cursor->next, nullptr);
    EXPECT_EQ(list_texts(start.list)[1], "b1c3");
    EXPECT_TRUE(links_consistent(start.list));

    // b1c3 now stands straight behind the anchor. Stepping the cursor back here would put it on
    // h2h4, and a walk would visit b1c3 again.
    MoveNode* already = start.node("b1c3");
    cursor = already;
    move_node_after(start.node("h2h4"), &cursor);
    EXPECT_EQ(cursor, already) << "a node that already follows the anchor stays, and so does the cursor";
    EXPECT_EQ(list_texts(start.list)[1], "b1c3");
    EXPECT_TRUE(links_consistent(start.list));
}

TEST(CopyMoveNode, CopiesTheFieldsButNotTheLinks)
{
    StartList start;
    const MoveNode* original = start.node("e2e4");
    // The copy is a separate allocation owned by the caller. Its null links make it a list of one
    // node, so free_move_list can release it without reaching the start list.
    MoveNode* copy = copy_move_node(*original);
    EXPECT_TRUE(moves_equal(copy, original));
    EXPECT_EQ(copy->next, nullptr);
    EXPECT_EQ(copy->prev, nullptr);
    free_move_list(&copy);
}

TEST(MoveText, CoordinatesAndPromotionLetter)
{
    const Board white = board_from_fen("1n6/P7/8/8/8/8/8/7K w - -");
    const Board black = board_from_fen("k7/8/8/8/8/8/3p4/8 b - -");
    // Room for four coordinate characters, a promotion letter and the terminator. All cases share
    // the buffer, so a8b7 after d2d1r also shows that a shorter text is terminated afresh.
    char text[6];
    // The letter's case gives the colour: a7a8q is looked up in lower case but comes back as a7a8Q
    // for White, while Black's d2d1r stays lower case.
    const std::pair<MoveNode, std::string> cases[] = {
        {move_on(white, "h1g2"), "h1g2"},
        {move_on(white, "a7a8q"), "a7a8Q"},
        {move_on(white, "a7b8n"), "a7b8N"},
        {move_on(black, "d2d1r"), "d2d1r"},
        {move_on(black, "a8b7"), "a8b7"},
    };
    for (const auto& [move, expected] : cases) {
        move_text(move, text);
        EXPECT_EQ(std::string(text), expected);
    }
}

}  // namespace
