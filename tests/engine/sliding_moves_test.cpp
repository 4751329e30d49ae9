// Rook, bishop and queen rays: order, blocking, captures and the captures-only filter.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

using Texts = std::vector<std::string>;

// The texts of all generated moves, in generation order.
Texts generation_texts(std::string_view fen, bool captures_only = false)
{
    const Board board = board_from_fen(fen);
    MoveList list = captures_only ? generate_captures(board) : generate_moves(board);
    // EXPECT rather than ASSERT, since ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_TRUE(links_consistent(list)) << fen;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        // Holds for positions with pawns too, as long as no pawn of the side to move can promote
        // or take en passant.
        EXPECT_EQ(node->promotion, 0u);
        EXPECT_EQ(node->en_passant, 0u);
    }
    // The texts are built before the list is freed; they own their characters and outlive the
    // nodes.
    Texts texts = generation_order(list);
    free_move_list(&list);
    return texts;
}

TEST(SlidingMoves, RookInTheCornerOfAnEmptyBoard)
{
    // North and east give seven squares each; south and west leave the board at the first step and
    // add nothing.
    const Texts expected = {"a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1a7", "a1a8",
                            "a1b1", "a1c1", "a1d1", "a1e1", "a1f1", "a1g1", "a1h1"};
    EXPECT_EQ(generation_texts("8/8/8/8/8/8/8/R7 w - -"), expected);

    const Board board = board_from_fen("8/8/8/8/8/8/8/R7 w - -");
    MoveList list = generate_moves(board);
    ASSERT_NE(list, nullptr);
    // The list's head is the move generated last: a1h1, the end of the east ray, so file 7 and
    // rank 0.
    EXPECT_EQ(list->to.file, 7u);
    EXPECT_EQ(list->to.rank, 0u);
    EXPECT_EQ(list->piece, WHITE_ROOK);
    free_move_list(&list);
}

// The generated moves of the piece on `square`, in generation order.
Texts moves_from(std::string_view fen, std::string_view square, bool captures_only = false)
{
    Texts from_square;
    for (const std::string& text : generation_texts(fen, captures_only)) {
        // A move's text begins with its origin square, so a prefix match picks the piece.
        if (text.starts_with(square)) from_square.push_back(text);
    }
    return from_square;
}

TEST(SlidingMoves, RayStopsBeforeOwnPieceAndAfterEnemyPiece)
{
    const std::string_view fen = "8/8/r7/8/8/8/8/R1N5 w - -";
    // Filtered by square because the knight on c1 has quiet moves of its own; it also cuts the
    // east ray after b1.
    EXPECT_EQ(moves_from(fen, "a1"), (Texts{"a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1b1"}));
    // Unfiltered, so this also shows that the knight adds no capture.
    EXPECT_EQ(generation_texts(fen, true), Texts{"a1a6"});

    MoveList list = generate_captures(board_from_fen(fen));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->captured, BLACK_ROOK);
    EXPECT_EQ(list->piece, WHITE_ROOK);
    free_move_list(&list);
}

TEST(SlidingMoves, NeighbouringSquaresBlockOrAreTaken)
{
    // Rook d4: own knight on d5 and c4, Black knight on e4.
    EXPECT_EQ(moves_from("8/8/8/3N4/2NRn3/8/8/8 w - -", "d4"), (Texts{"d4e4", "d4d3", "d4d2", "d4d1"}));
    // Bishop d4: own knights on e5 and c3, Black knights on e3 and c5.
    EXPECT_EQ(moves_from("8/8/8/2n1N3/3B4/2N1n3/8/8 w - -", "d4"), (Texts{"d4e3", "d4c5"}));
    // The same for Black: the colour tests come from the side to move.
    EXPECT_EQ(moves_from("8/8/8/3n4/2nrN3/8/8/8 b - -", "d4"), (Texts{"d4e4", "d4d3", "d4d2", "d4d1"}));
}

// Rays in their fixed order (rook N, E, S, W; bishop NE, SE, SW, NW), nearest square first.
TEST(SlidingMoves, EachSliderOnD4OfAnEmptyBoardGivesItsRaysInOrder)
{
    const Texts rook = {"d4d5", "d4d6", "d4d7", "d4d8", "d4e4", "d4f4", "d4g4",
                        "d4h4", "d4d3", "d4d2", "d4d1", "d4c4", "d4b4", "d4a4"};
    const Texts bishop = {"d4e5", "d4f6", "d4g7", "d4h8", "d4e3", "d4f2", "d4g1",
                          "d4c3", "d4b2", "d4a1", "d4c5", "d4b6", "d4a7"};
    Texts queen = rook;
    queen.insert(queen.end(), bishop.begin(), bishop.end());
    // The cases refer to the lists above instead of copying them, so those lists must stay alive
    // through the loop.
    const struct {
        std::string_view fen;
        const Texts& moves;
    } cases[] = {
        {"8/8/8/8/3R4/8/8/8 w - -", rook},
        {"8/8/8/8/3B4/8/8/8 w - -", bishop},
        {"8/8/8/8/3Q4/8/8/8 w - -", queen},
        {"8/8/8/8/3q4/8/8/8 b - -", queen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generation_texts(c.fen), c.moves) << c.fen;
    }
    // 14 rook squares plus 13 bishop squares.
    EXPECT_EQ(queen.size(), 27u);
}

TEST(SlidingMoves, QueenIsRookThenBishop)
{
    // In the first placement the knight on d1 ends the south ray with a capture and the own pawn
    // on b2 stops the south-west ray at c3. In the second, the pawn on c4 is taken at the first
    // step west. The third has no captures, so its captures-only comparison is between empty
    // lists.
    const std::string_view placements[] = {"8/1p6/8/5P2/3X4/8/1P6/3n4", "8/8/2P1p3/8/2pX4/8/8/8",
                                           "8/8/8/8/3X4/8/8/8"};
    for (std::string_view placement : placements) {
        auto slider_moves = [&](char letter, bool captures_only) {
            std::string fen(placement);
            // Each placement needs an X: without one, find returns npos and replace throws.
            fen.replace(fen.find('X'), 1, 1, letter);
            // Keeping the moves from d4 drops those of White's pawns, which would otherwise appear
            // in both the rook's and the bishop's part.
            return moves_from(fen + " w - -", "d4", captures_only);
        };
        for (bool captures_only : {false, true}) {
            Texts rook_then_bishop = slider_moves('R', captures_only);
            Texts bishop = slider_moves('B', captures_only);
            rook_then_bishop.insert(rook_then_bishop.end(), bishop.begin(), bishop.end());
            EXPECT_EQ(slider_moves('Q', captures_only), rook_then_bishop) << placement;
        }
    }
}

TEST(SlidingMoves, EnemyKingIsCapturedAndEndsTheRay)
{
    // The rook on h8 stands behind the king on the same diagonal, so a ray that ran through the
    // king would show up as extra moves to f6, g7 and h8.
    const std::string_view fen = "7r/8/8/4k3/8/8/8/B7 w - -";
    EXPECT_EQ(generation_texts(fen), (Texts{"a1b2", "a1c3", "a1d4", "a1e5"}));
    MoveList list = generate_captures(board_from_fen(fen));
    // One capture, the king on e5; this also guards the reads of the head below.
    ASSERT_EQ(count_moves(list), 1u);
    EXPECT_EQ(list->captured, BLACK_KING);
    EXPECT_EQ(list->piece, WHITE_BISHOP);
    free_move_list(&list);
}

}  // namespace
