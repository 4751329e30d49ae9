// The check test, the legality filter and the legality test of an input move.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/legality.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "engine/piece_maps.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"
#include "tests/engine/hand_moves.h"
#include "tests/support/perft.h"

namespace {

using Texts = std::vector<std::string>;

// One position and the verdict expected of it. `in_check` is an integer, 1 or 0, because it is
// compared directly with what `side_to_move_in_check` returns.
struct CheckCase {
    std::string_view name;
    std::string_view fen;
    std::int32_t in_check;
};

// The table sets each attacking case beside a near miss, so a rule that is too wide fails as
// surely as one that is too narrow. The side to move in the FEN decides whose king is looked at.
TEST(SideToMoveInCheck, AttackersOfEveryKind)
{
    // Some rows fix behaviour on boards that play cannot reach. A black pawn on d8 gives no check
    // to e7 although the square lies diagonally ahead of it, and a white pawn on d1 likewise none
    // to e2. With no white king the test is made for a1. With two, the lowest rank comes first,
    // then the lowest file: with kings on b1 and e2 the rook on a2 attacks only e2, so the answer
    // is 0.
    const CheckCase cases[] = {
        {"rook on the file", "4r3/8/8/8/8/8/8/4K3 w - -", 1},
        {"own piece between", "4r3/8/8/8/4P3/8/8/4K3 w - -", 0},
        {"enemy piece between", "4r3/8/8/8/4p3/8/8/4K3 w - -", 0},
        {"queen on the diagonal", "8/8/8/q7/8/8/8/4K3 w - -", 1},
        {"bishop on the diagonal", "8/8/8/b7/8/8/8/4K3 w - -", 1},
        {"rook on the diagonal", "8/8/8/r7/8/8/8/4K3 w - -", 0},
        {"bishop on the file", "4b3/8/8/8/8/8/8/4K3 w - -", 0},
        {"rook on the rank from the west", "8/8/8/8/8/8/8/r3K3 w - -", 1},
        {"queen on the rank from the east", "8/8/8/8/8/8/8/4K2q w - -", 1},
        {"rook below", "8/8/8/8/8/8/8/3rK3 w - -", 1},
        {"queen from the south-west", "8/8/8/8/4K3/8/8/1q6 w - -", 1},
        {"lone king in the corner", "8/8/8/8/8/8/8/K7 w - -", 0},
        {"pawn on d5 attacks e4", "8/8/8/3p4/4K3/8/8/8 w - -", 1},
        {"pawn on f5 attacks e4", "8/8/8/5p2/4K3/8/8/8 w - -", 1},
        {"pawn on d3 does not", "8/8/8/8/4K3/3p4/8/8 w - -", 0},
        {"pawn on e5 does not", "8/8/8/4p3/4K3/8/8/8 w - -", 0},
        {"white king on e7 and a pawn on d8", "3p4/4K3/8/8/8/8/8/8 w - -", 0},
        {"white pawn f4 attacks e5", "8/8/8/4k3/5P2/8/8/8 b - -", 1},
        {"black king on e2 and a pawn on d1", "8/8/8/8/8/8/4k3/3P4 b - -", 0},
        {"black king's own pawns", "8/8/8/4k3/3p4/8/8/8 b - -", 0},
        {"kings side by side", "8/8/8/8/8/8/8/3Kk3 w - -", 1},
        {"kings diagonally adjacent", "8/8/8/8/8/8/5k2/4K3 w - -", 1},
        {"kings two files apart", "8/8/8/8/8/8/8/2K1k3 b - -", 0},
        {"knight two squares up on the file", "8/8/8/8/4n3/8/4K3/8 w - -", 0},
        {"white knight checks black", "8/8/8/4k3/8/3N4/8/8 b - -", 1},
        {"no enemy king, only a knight away", "8/8/8/8/8/8/8/4K3 w - -", 0},
        {"no white king: a1 seen by the rook on a8", "r6k/8/8/8/8/8/8/8 w - -", 1},
        {"no white king: a-file blocked", "r6k/8/8/8/p7/8/8/8 w - -", 0},
        {"two white kings: only the first in scan order", "4r3/8/8/8/8/8/8/K3K3 w - -", 0},
        {"two white kings: the first is checked", "r7/8/8/8/8/8/8/K3K3 w - -", 1},
        {"two white kings on different ranks", "8/8/8/8/8/8/r3K3/1K6 w - -", 0},
    };
    // The case name is printed on failure, since the two numbers alone would not tell which row
    // broke.
    for (const CheckCase& c : cases) {
        EXPECT_EQ(side_to_move_in_check(board_from_fen(c.fen)), c.in_check) << c.name;
    }
}

// Each of the eight rays from a king on d4, walked to its far end over empty squares: the
// queen and the ray's own slider give check there, the other slider does not.
TEST(SideToMoveInCheck, EveryRayFindsItsSlidersAtItsFarEnd)
{
    // A direction from d4, named by the last board square it reaches. `diagonal` tells which of
    // rook and bishop must give check along it.
    struct Ray {
        std::string_view name;
        std::string_view far_square;
        bool diagonal;
    };
    // The rays differ in length because d4 is off centre: north-east runs four squares to h8,
    // south-east only three to g1. An attacker on the last square makes the walk cross every empty
    // square between, so a ray cut one step short would miss it.
    const Ray rays[] = {
        {"north", "d8", false}, {"south", "d1", false},     {"east", "h4", false},       {"west", "a4", false},
        {"north-east", "h8", true}, {"south-east", "g1", true}, {"north-west", "a7", true}, {"south-west", "a1", true},
    };
    // Both colours are run, since the king looked for and the enemy codes both depend on the side
    // to move: 2 sides, 8 rays and 3 attackers make 48 boards.
    for (const std::uint32_t side : {SIDE_WHITE, SIDE_BLACK}) {
        const bool white = side == SIDE_WHITE;
        const PieceCode queen = white ? BLACK_QUEEN : WHITE_QUEEN;
        const PieceCode rook = white ? BLACK_ROOK : WHITE_ROOK;
        const PieceCode bishop = white ? BLACK_BISHOP : WHITE_BISHOP;
        for (const Ray& ray : rays) {
            // The queen must check on every ray, and exactly one of the other two. On the ray to
            // h8, for example, the rook expects 0 and the bishop 1.
            const std::pair<PieceCode, std::int32_t> attackers[] = {
                {queen, 1}, {rook, ray.diagonal ? 0 : 1}, {bishop, ray.diagonal ? 1 : 0}};
            for (const auto& [attacker, in_check] : attackers) {
                // A fresh empty board for each attacker, so that the piece placed in the previous
                // round cannot give the check. The FEN names White, hence the side is set again
                // below.
                Board board = board_from_fen("8/8/8/8/8/8/8/8 w - -");
                board.side_to_move = side;
                board.squares[square_index(3, 3)] = white ? WHITE_KING : BLACK_KING;
                // The square's name is turned into zero-based file and rank: "g1" gives file 6 and
                // rank 0.
                board.squares[square_index(static_cast<std::uint32_t>(ray.far_square[0] - 'a'),
                                           static_cast<std::uint32_t>(ray.far_square[1] - '1'))] = attacker;
                EXPECT_EQ(side_to_move_in_check(board), in_check)
                    << ray.name << ", attacker " << attacker << (white ? ", White" : ", Black") << " to move";
            }
        }
    }
}

// The king stands on e4, far enough from the edges for all eight knight squares to be on the
// board. Each is tried alone, so one missing jump shows up under its own name.
TEST(SideToMoveInCheck, KnightOnEachOfItsEightSquares)
{
    // Clockwise from f6, which is one file right and two ranks up.
    const std::string_view knight_squares[] = {"f6", "g5", "g3", "f2", "d2", "c3", "c5", "d6"};
    for (std::string_view square : knight_squares) {
        Board board = board_from_fen("8/8/8/8/4K3/8/8/8 w - -");
        board.squares[square_index(static_cast<std::uint32_t>(square[0] - 'a'),
                                   static_cast<std::uint32_t>(square[1] - '1'))] = BLACK_KNIGHT;
        EXPECT_EQ(side_to_move_in_check(board), 1) << square;
    }
}

// The texts of the filtered list of a position, from the head.
Texts legal_moves(std::string_view fen)
{
    // The board stays unchanged between generating and filtering, since the filter judges the
    // moves against the position they were generated for.
    const Board board = board_from_fen(fen);
    MoveList list = generate_moves(board);
    // The filter takes the address of the list because the head itself may be removed, which
    // leaves the caller with a new head or null.
    remove_illegal_moves(board, &list);
    // Removing nodes from a doubly linked list must mend both directions. The check comes before
    // the texts are read, and it is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(links_consistent(list)) << fen;
    Texts texts = list_texts(list);
    free_move_list(&list);
    return texts;
}

// The same list without the filter, as the reference for positions where nothing should be
// removed.
Texts pseudo_legal_moves(std::string_view fen)
{
    const Board board = board_from_fen(fen);
    MoveList list = generate_moves(board);
    Texts texts = list_texts(list);
    free_move_list(&list);
    return texts;
}

// Nothing is pinned or in check at the start, so the filtered list must equal the generated one
// move for move: 16 pawn moves and 4 knight moves. Comparing whole vectors also proves that the
// order is kept.
TEST(RemoveIllegalMoves, KeepsLegalMovesInTheirOrder)
{
    EXPECT_EQ(legal_moves(START_FEN), pseudo_legal_moves(START_FEN));
    EXPECT_EQ(legal_moves(START_FEN).size(), 20u);

    // An empty list must stay null; the filter has no head to look at here.
    MoveList empty = nullptr;
    remove_illegal_moves(board_from_fen(START_FEN), &empty);
    EXPECT_EQ(empty, nullptr);
}

// The three positions put the illegal moves in different places of the list, because unlinking the
// head, a middle node and the tail are different cases.
TEST(RemoveIllegalMoves, RemovesPinnedAndCheckedMoves)
{
    // Bishop pinned on e2: only the king moves off the file remain.
    EXPECT_EQ(legal_moves("4k3/4r3/8/8/8/8/4B3/4K3 w - -"), (Texts{"e1d2", "e1d1", "e1f1", "e1f2"}));
    // Every move is illegal: the head phase empties the whole list.
    EXPECT_EQ(legal_moves("k7/8/8/8/8/8/5q2/3rKr2 w - -").size(), 0u);
    // In check along the first rank: the knight's moves at the head, two king moves in the
    // middle and the rook's moves at the tail are all removed.
    EXPECT_EQ(legal_moves("7N/8/8/8/8/8/8/R3K2r w Q -"), (Texts{"e1d2", "e1f2", "e1e2"}));
}

TEST(RemoveIllegalMoves, CastlingOntoAnAttackedSquareIsRemoved)
{
    // The generator looks only at the king's square and the square it passes, so with the rook on
    // g8 it still lists e1g1. The filter has to drop it for the attacked g1.
    const Texts attacked = legal_moves("6r1/8/8/8/8/8/8/4K2R w K -");
    EXPECT_EQ(std::count(attacked.begin(), attacked.end(), "e1g1"), 0);
    // A pawn on g5 closes the file, and the same castling move must survive, exactly once.
    const Texts blocked = legal_moves("6r1/8/8/6p1/8/8/8/4K2R w K -");
    EXPECT_EQ(std::count(blocked.begin(), blocked.end(), "e1g1"), 1);
}

// Agrees with removing the illegal moves, whether the legal one comes first, last or not at all.
TEST(HasLegalMove, AnswersAsTheLegalListWould)
{
    // In the pinned-bishop and the last position the moves at the head are illegal, so the search
    // has to go on past them. The mated and stalemated ones have moves in the list but no legal
    // one, so it must reach the end and answer no.
    const std::string_view fens[] = {
        START_FEN,
        "4k3/4r3/8/8/8/8/4B3/4K3 w - -",  // pinned bishop, king moves only
        "k7/8/8/8/8/8/5q2/3rKr2 w - -",   // mated: nothing is legal
        "7k/5Q2/6K1/8/8/8/8/8 b - -",     // stalemated
        "7N/8/8/8/8/8/8/R3K2r w Q -",     // in check with a few ways out
    };
    for (const std::string_view fen : fens) {
        const Board board = board_from_fen(fen);
        MoveList moves = generate_moves(board);
        // The answer is kept in a variable so that the list can be freed before the comparison,
        // for which `legal_moves` generates a list of its own.
        const bool any = has_legal_move(board, moves);
        free_move_list(&moves);
        EXPECT_EQ(any, !legal_moves(fen).empty()) << fen;
    }
    // Only the list handed over counts: with a null list the answer is no, even in a position that
    // has 20 legal moves.
    EXPECT_FALSE(has_legal_move(board_from_fen(START_FEN), nullptr));
}

// Each move tested from the square sets agrees with the test on a copy, along every line two
// moves deep from positions with castling, en passant, promotions and checks, and with kings
// missing or doubled.
TEST(HasLegalMove, TestOnSquareSetsAgreesWithTheCopy)
{
    // Compares both forms of the test for each move of a board and hands the generated list back,
    // so the caller can walk it further and must free it.
    const auto check_moves = [](const Board& board) {
        // The maps describe the board before the move and serve for all its moves, since none of
        // them is made on `board` itself.
        const PieceMaps maps = piece_maps(board);
        MoveList moves = generate_moves(board);
        for (const MoveNode* move = moves; move != nullptr; move = move->next) {
            MoveNode* single = copy_move_node(*move);
            // Both overloads are given the same node; the maps are the only difference between the
            // calls, so a disagreement comes from the way the move is tested.
            EXPECT_EQ(has_legal_move(board, single, maps), has_legal_move(board, single)) << text_of(*move);
            release_move_node(single);
        }
        return moves;
    };
    std::vector<std::string_view> fens;
    for (const PerftPosition& position : PERFT_POSITIONS) {
        fens.push_back(position.fen);
    }
    // The first two boards have no white king, the fourth and fifth have two white kings and the
    // last has two black ones. The third has one king each, two ranks apart, where stepping
    // towards each other is illegal.
    fens.insert(fens.end(), {"8/8/8/8/8/8/8/k6R w - -", "8/8/8/8/8/8/1k6/7R w - -", "8/8/3k4/8/3K4/8/8/8 w - -",
                             "8/8/8/3k4/4K3/8/8/K7 b - -", "8/8/2k5/8/2K1K3/8/8/8 b - -", "7k/8/8/8/8/8/P7/K6k b - -"});
    for (const std::string_view fen : fens) {
        const Board board = board_from_fen(fen);
        MoveList moves = check_moves(board);
        for (const MoveNode* move = moves; move != nullptr; move = move->next) {
            // The move is made on a copy, so `board` stays valid for the remaining moves. The
            // replies and the child are released in each round; the outer list is freed only after
            // the walk that reads it.
            Board* child = make_move_copy(board, *move);
            MoveList replies = check_moves(*child);
            free_move_list(&replies);
            release_board(child);
        }
        free_move_list(&moves);
    }
}

// A move typed as coordinates, with a fifth letter for a promotion as in "b7b8n", and whether it
// may be played on the position.
struct InputCase {
    std::string_view name;
    std::string_view fen;
    std::string_view move;
    std::int32_t legal;
};

// A move passes only if the generator produces it and the king is not left attacked. The rows fail
// on one condition or the other.
TEST(IsLegalInputMove, GeneratedAndSafeMovesOnly)
{
    constexpr std::string_view PINNED = "4k3/4r3/8/8/8/8/4B3/4K3 w - -";
    // Castling shows both refusals: with f1 attacked the generator does not list e1g1, while with
    // only g1 attacked it does and the king's safety decides. In the en-passant row with the king
    // on a5, the capture takes both the d5 and the e5 pawn off the rank, which opens it to the
    // rook on h5.
    const InputCase cases[] = {
        {"pinned bishop leaves the file", PINNED, "e2d3", 0},
        {"king steps aside", PINNED, "e1d1", 1},
        {"king cannot move two squares", PINNED, "e1e3", 0},
        {"castling onto an attacked square", "6r1/8/8/8/8/8/8/4K2R w K -", "e1g1", 0},
        {"castling with the file blocked", "6r1/8/8/6p1/8/8/8/4K2R w K -", "e1g1", 1},
        {"castling through an attacked square", "5r2/8/8/8/8/8/8/4K2R w K -", "e1g1", 0},
        {"castling without the right", "8/8/8/8/8/8/8/4K2R w - -", "e1g1", 0},
        {"double step", START_FEN, "e2e4", 1},
        {"knight jump", START_FEN, "g1f3", 1},
        {"a piece that is not there", START_FEN, "e3e4", 0},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 1},
        {"en passant without the words", "4k3/8/8/3pP3/8/8/8/4K3 w - -", "e5d6", 0},
        {"en passant exposing the king on the rank", "8/8/8/K2pP2r/8/8/8/4k3 w - d6", "e5d6", 0},
        {"promotion to a knight", "8/1P6/8/8/8/8/8/k3K3 w - -", "b7b8n", 1},
        {"pawn to the last rank without a promotion", "8/1P6/8/8/8/8/8/k3K3 w - -", "b7b8", 0},
        {"black captures", "4k3/8/8/3p4/4P3/8/8/4K3 b - -", "d5e4", 1},
        {"moving out of turn", "4k3/8/8/3p4/4P3/8/8/4K3 b - -", "e4d5", 0},
    };
    for (const InputCase& c : cases) {
        const Board board = board_from_fen(c.fen);
        // The move is built from the same board it is tested on.
        EXPECT_EQ(is_legal_input_move(board, move_on(board, c.move)), c.legal) << c.name;
    }
}

// Starts from a move known to be legal and spoils one field at a time, so each refusal can be put
// down to that field.
TEST(IsLegalInputMove, EveryFieldMustMatchTheGeneratedMove)
{
    const Board board = board_from_fen("4k3/4r3/8/8/8/8/4B3/4K3 w - -");
    const MoveNode king_step = move_on(board, "e1d1");
    // An ASSERT, because the refusals below would prove nothing if the unspoiled move were refused
    // as well.
    ASSERT_EQ(is_legal_input_move(board, king_step), 1);

    MoveNode wrong = king_step;
    wrong.captured = BLACK_PAWN;
    EXPECT_EQ(is_legal_input_move(board, wrong), 0) << "captured names a piece that is not there";
    // Reset before each change; otherwise the earlier wrong field would still cause the refusal.
    wrong = king_step;
    wrong.piece = WHITE_QUEEN;
    EXPECT_EQ(is_legal_input_move(board, wrong), 0) << "another piece code";
    wrong = king_step;
    wrong.en_passant = 1;
    EXPECT_EQ(is_legal_input_move(board, wrong), 0) << "en-passant flag";
    wrong = king_step;
    wrong.promotion = WHITE_QUEEN;
    EXPECT_EQ(is_legal_input_move(board, wrong), 0) << "promotion";

    // The links of the caller's node are neither compared nor touched.
    MoveNode linked = king_step;
    linked.next = &wrong;
    linked.prev = &wrong;
    EXPECT_EQ(is_legal_input_move(board, linked), 1);
    EXPECT_EQ(linked.next, &wrong);
}

}  // namespace
