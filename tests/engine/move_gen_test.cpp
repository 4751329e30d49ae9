// Pseudo-legal generation of pawn, knight and king moves, castling, and the list it builds.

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

// The list's texts from the head, released before returning.
Texts generated(std::string_view fen, bool captures_only = false)
{
    // Generates the full list or the captures alone, and checks the links in both directions
    // before the texts are read.
    const Board board = board_from_fen(fen);
    MoveList list = captures_only ? generate_captures(board) : generate_moves(board);
    EXPECT_TRUE(links_consistent(list)) << fen;
    Texts texts = list_texts(list);
    free_move_list(&list);
    return texts;
}

// New moves go in at the head of the list, so the last generated comes first. Reading the texts
// backwards gives the order of generation, which is easier to state in a table.
Texts reversed(Texts texts) { return Texts(texts.rbegin(), texts.rend()); }

// Matches the whole text, so a promotion is found only with its letter.
bool contains(const Texts& texts, std::string_view text)
{
    for (const std::string& t : texts) {
        if (t == text) return true;
    }
    return false;
}

// The scan starts on the first rank, so the knights are generated before the pawns and end up at
// the tail, with h2h4, the last move made, at the head.
TEST(GenerateMoves, InitialPositionInListOrder)
{
    const Texts expected = {"h2h4", "h2h3", "g2g4", "g2g3", "f2f4", "f2f3", "e2e4", "e2e3", "d2d4", "d2d3",
                            "c2c4", "c2c3", "b2b4", "b2b3", "a2a4", "a2a3", "g1f3", "g1h3", "b1a3", "b1c3"};
    EXPECT_EQ(generated(START_FEN), expected);
}

// Black's pawns stand on an earlier rank of the scan than its knights.
TEST(GenerateMoves, InitialPositionForBlackInListOrder)
{
    const Texts expected = {"g8f6", "g8h6", "b8a6", "b8c6", "h7h5", "h7h6", "g7g5", "g7g6", "f7f5", "f7f6",
                            "e7e5", "e7e6", "d7d5", "d7d6", "c7c5", "c7c6", "b7b5", "b7b6", "a7a5", "a7a6"};
    EXPECT_EQ(generated("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"), expected);
}

// `in_generation_order` is the reverse of the list, so the loop turns the list round before
// comparing.
struct OrderCase {
    std::string_view name;
    std::string_view fen;
    Texts in_generation_order;
};

// The order within a piece is part of the contract: steps run clockwise from the north, a pawn's
// double step comes after its captures, and promotions go queen, rook, bishop, knight for each
// destination.
TEST(GenerateMoves, StepPiecesAndPawnsInGenerationOrder)
{
    // A pawn blocked on the third rank loses the double step too, while one blocked on the fourth
    // keeps the single step. Pawns on the first and last ranks yield no moves for either side. A
    // king can be taken like any other piece, since the generator is only pseudo-legal.
    const OrderCase cases[] = {
        {"knight in the centre", "8/8/8/8/3N4/8/8/8 w - -",
         {"d4e6", "d4f5", "d4f3", "d4e2", "d4c2", "d4b3", "d4b5", "d4c6"}},
        {"knight in the corner", "8/8/8/8/8/8/8/N7 w - -", {"a1b3", "a1c2"}},
        {"knight skips own pieces", "8/8/4P3/8/3N4/8/8/8 w - -",
         {"d4f5", "d4f3", "d4e2", "d4c2", "d4b3", "d4b5", "d4c6", "e6e7"}},
        {"king in the centre", "8/8/8/8/3K4/8/8/8 w - -",
         {"d4d5", "d4e5", "d4e4", "d4e3", "d4d3", "d4c3", "d4c4", "d4c5"}},
        {"black king on the edge", "8/8/8/8/8/8/8/k7 b - -", {"a1a2", "a1b2", "a1b1"}},
        {"pawn blocked on the third rank", "8/8/8/8/8/3n4/3P4/8 w - -", {}},
        {"pawn blocked on the fourth rank", "8/8/8/8/3n4/8/3P4/8 w - -", {"d2d3"}},
        {"pawn steps then captures left, right", "8/8/8/8/8/2n1n3/3P4/8 w - -", {"d2d3", "d2c3", "d2e3", "d2d4"}},
        {"black pawn captures", "8/8/3p4/2N1N3/8/8/8/8 b - -", {"d6d5", "d6c5", "d6e5"}},
        {"pawns on the first and last rank", "P6p/8/8/8/8/8/8/p6P w - -", {}},
        {"black pawns on the first and last rank", "P6p/8/8/8/8/8/8/p6P b - -", {}},
        {"white promotions: forward, left, right", "n1n5/1P6/8/8/8/8/8/8 w - -",
         {"b7b8Q", "b7b8R", "b7b8B", "b7b8N", "b7a8Q", "b7a8R", "b7a8B", "b7a8N", "b7c8Q", "b7c8R", "b7c8B",
          "b7c8N"}},
        {"black promotions: forward, left, right", "8/8/8/8/8/8/6p1/5N1N b - -",
         {"g2g1q", "g2g1r", "g2g1b", "g2g1n", "g2f1q", "g2f1r", "g2f1b", "g2f1n", "g2h1q", "g2h1r", "g2h1b",
          "g2h1n"}},
        {"knight takes the king", "8/8/8/8/8/8/2k5/N7 w - -", {"a1b3", "a1c2"}},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(reversed(generated(c.fen)), c.in_generation_order) << c.name;
    }
}

// The texts do not show the moving or the captured piece, so the nodes are read directly.
TEST(GenerateMoves, NodesCarryPieceCapturedAndPromotion)
{
    const Board board = board_from_fen("n1n5/1P6/8/8/8/8/8/2k5 w - -");
    MoveList list = generate_moves(board);
    // Three destinations times four promotions. Being an ASSERT, it also keeps the reads of the
    // head below from running on an empty list.
    ASSERT_EQ(count_moves(list), 12u);
    const MoveNode* head = list;  // last generated: b7xc8 = knight
    EXPECT_EQ(head->piece, WHITE_PAWN);
    EXPECT_EQ(head->captured, BLACK_KNIGHT);
    EXPECT_EQ(head->promotion, WHITE_KNIGHT);
    EXPECT_EQ(head->en_passant, 0u);
    EXPECT_EQ(head->prev, nullptr);
    free_move_list(&list);

    const Board king_capture = board_from_fen("8/8/8/8/8/8/2k5/N7 w - -");
    list = generate_moves(king_capture);
    ASSERT_EQ(count_moves(list), 2u);
    // The knight's step to c2 is generated after b3 and so stands at the head.
    EXPECT_EQ(list->captured, BLACK_KING);
    EXPECT_EQ(list->piece, WHITE_KNIGHT);
    free_move_list(&list);
}

// Promotions count as captures here even without taking anything: the pawn on b7 gives all 12
// moves in both modes, the four on b8 included.
TEST(GenerateMoves, PromotionsUnderCapturesOnly)
{
    EXPECT_EQ(generated("n1n5/1P6/8/8/8/8/8/8 w - -", true), generated("n1n5/1P6/8/8/8/8/8/8 w - -"));
    // With b8 occupied the forward promotions go, leaving two captures times four pieces, listed
    // from the last generated.
    const Texts blocked = {"b7c8N", "b7c8B", "b7c8R", "b7c8Q", "b7a8N", "b7a8B", "b7a8R", "b7a8Q"};
    EXPECT_EQ(generated("nnn5/1P6/8/8/8/8/8/8 w - -"), blocked);
    EXPECT_EQ(generated("8/8/8/8/8/8/6p1/8 b - -", true), (Texts{"g2g1n", "g2g1b", "g2g1r", "g2g1q"}));
}

// Quiet moves and castling are left out, although the second position has both castling rights.
TEST(GenerateMoves, CapturesOnlyKeepsCapturesAlone)
{
    EXPECT_EQ(generated(START_FEN, true), Texts{});
    EXPECT_EQ(generated("8/8/8/3p4/4P3/8/8/R3K2R w KQ -", true), Texts{"e4d5"});
    EXPECT_EQ(generated("8/8/8/8/8/8/2k5/N7 w - -", true), Texts{"a1c2"});
}

// The capture depends on the en-passant square of the board, not on the pawns alone: without d6 in
// the FEN the same pawns only step forward.
TEST(GenerateMoves, EnPassantFollowsTheBoardWords)
{
    const Board board = board_from_fen("8/8/8/2PpP3/8/8/8/8 w - d6");
    MoveList list = generate_moves(board);
    EXPECT_EQ(reversed(list_texts(list)), (Texts{"c5c6", "c5d6", "e5e6", "e5d6"}));
    int en_passant_moves = 0;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        // File 3 and rank 5, counted from zero, are d6. Both white pawns reach it, and those two
        // nodes alone must carry the flag and a captured pawn, although the square itself is
        // empty.
        if (node->to.file == 3 && node->to.rank == 5) {
            EXPECT_EQ(node->captured, BLACK_PAWN);
            EXPECT_EQ(node->en_passant, 1u);
            ++en_passant_moves;
        } else {
            EXPECT_EQ(node->en_passant, 0u);
        }
    }
    EXPECT_EQ(en_passant_moves, 2);
    free_move_list(&list);

    EXPECT_EQ(reversed(generated("8/8/8/2PpP3/8/8/8/8 w - -")), (Texts{"c5c6", "e5e6"}));
    // A pawn on c6 stands beside d6, not diagonally behind it, and so may not capture there.
    EXPECT_EQ(generated("8/8/2P5/3p4/8/8/8/8 w - d6"), Texts{"c6c7"});
    // Captures-only generation does not include en passant, even with the square open.
    EXPECT_EQ(generated("8/8/8/2PpP3/8/8/8/8 w - d6", true), Texts{});
    EXPECT_EQ(reversed(generated("8/8/8/8/3pP3/8/8/8 b - e3")), (Texts{"d4d3", "d4e3"}));
}

// Whether each castling move must be in the pseudo-legal list; the two sides are judged
// separately.
struct CastlingCase {
    std::string_view name;
    std::string_view fen;
    bool king_side;
    bool queen_side;
};

// The generator refuses castling when the king's own square or the one it passes is attacked, or
// when a piece stands between. An attacked destination is let through here and left to the
// legality filter.
TEST(GenerateMoves, CastlingTestsTheKingAndThePassedSquare)
{
    // The square b1 has to be empty but may be attacked, which two rows show side by side. The
    // rook is not looked for: the rights alone allow castling. The white pawn on e7 stops both
    // black moves because it attacks d8 and f8 at once.
    const CastlingCase cases[] = {
        {"nothing attacked", "4k3/8/8/8/8/8/8/R3K2R w KQ -", true, true},
        {"rook on f8 attacks f1", "4kr2/8/8/8/8/8/8/R3K2R w KQ -", false, true},
        {"rook on g8 attacks only the destination", "4k1r1/8/8/8/8/8/8/R3K2R w KQ -", true, true},
        {"rook on d8 attacks d1", "3rk3/8/8/8/8/8/8/R3K2R w KQ -", true, false},
        {"rook on c8 attacks only the destination", "2r1k3/8/8/8/8/8/8/R3K2R w KQ -", true, true},
        {"rook on b8 attacks only b1", "1r2k3/8/8/8/8/8/8/R3K2R w KQ -", true, true},
        {"piece on b1", "4k3/8/8/8/8/8/8/RN2K2R w KQ -", true, false},
        {"piece on g1", "4k3/8/8/8/8/8/8/R3K1NR w KQ -", false, true},
        {"check from e7", "8/4r3/8/8/8/8/8/R3K2R w KQ -", false, false},
        {"no rights", "4k3/8/8/8/8/8/8/R3K2R w - -", false, false},
        {"rights without rooks", "4k3/8/8/8/8/8/8/4K3 w KQ -", true, true},
        {"black: bishop on b4 attacks f8", "r3k2r/8/8/8/1B6/8/8/4K3 b kq -", false, true},
        {"black: bishop on a5 attacks d8", "r3k2r/8/8/B7/8/8/8/4K3 b kq -", true, false},
        {"black: pawn on e7 attacks f8 and d8", "r3k2r/4P3/8/8/8/8/8/4K3 b kq -", false, false},
        {"black: knight on g6 attacks f8", "r3k2r/8/6N1/8/8/8/8/4K3 b kq -", false, true},
    };
    for (const CastlingCase& c : cases) {
        const Texts texts = generated(c.fen);
        // The side to move decides which king's squares to look for, e1 or e8.
        const bool white = board_from_fen(c.fen).side_to_move == SIDE_WHITE;
        EXPECT_EQ(contains(texts, white ? "e1g1" : "e8g8"), c.king_side) << c.name;
        EXPECT_EQ(contains(texts, white ? "e1c1" : "e8c8"), c.queen_side) << c.name;
    }
}

// With nothing but a king, the list shows its steps followed by the two castling moves, king side
// first. Captures-only mode lists no castling.
TEST(GenerateMoves, CastlingEndsTheKingsMovesKingSideFirst)
{
    const Texts king_moves = reversed(generated("4k3/8/8/8/8/8/8/4K3 w KQ -"));
    EXPECT_EQ(king_moves, (Texts{"e1e2", "e1f2", "e1f1", "e1d1", "e1d2", "e1g1", "e1c1"}));
    EXPECT_EQ(generated("4k3/8/8/8/8/8/8/R3K2R w KQ -", true), Texts{});
}

// The generator leaves its settings for the side to move in a shared global, which is read here
// after the call. Black is used so that the own and enemy tests must both be swapped from those
// for White.
TEST(GenerateMoves, ContextNamesTheSideToMove)
{
    MoveList list = generate_moves(board_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"));
    EXPECT_EQ(move_gen_context.own_king, BLACK_KING);
    EXPECT_EQ(move_gen_context.own_pawn, BLACK_PAWN);
    EXPECT_EQ(move_gen_context.is_own_piece, &is_black_piece);
    EXPECT_EQ(move_gen_context.is_enemy_piece, &is_white_piece);
    EXPECT_EQ(move_gen_context.captures_only, 0u);
    free_move_list(&list);
}

}  // namespace
