// The piece terms of the evaluation and the distance functions, on small placed positions.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "tests/engine/placed_position.h"

namespace {

// Expects a lower-case file letter and a rank digit, unchecked, and returns zero-based numbers: d4
// becomes file 3, rank 3.
SquareNode at(const char* name)
{
    return SquareNode{static_cast<std::uint32_t>(name[0] - 'a'), static_cast<std::uint32_t>(name[1] - '1'), nullptr,
                      nullptr};
}

// One position and the score its term must give, positive in White's favour. In pieces, capitals
// are white and small letters black, so Ke1 is the white king and ke8 the black one.
struct TermCase {
    const char* rule;
    const char* pieces;
    BoardTerm term;
    std::int32_t expected;
    std::int32_t material_diff;  // read by the mop-up only
};

// These wrappers give the terms one common signature, so that a single table can hold them. A
// knight's figures fit 4 * (6 - centre distance): b1 is five steps out and gives 4, d4 gives 24.
const BoardTerm KNIGHTS = [](const Board&, const PieceMaps& maps) { eval_knight_centralisation(maps); };
// The last argument is the weight. The diagonals run on through pieces: from a1 the bishop counts
// a knight on d4 for 3 and the king on h8 behind it for 10, together 13.
const BoardTerm BISHOPS_1 = [](const Board& board, const PieceMaps& maps) { eval_bishop_diagonals(board, maps, 1); };
const BoardTerm BISHOPS_3 = [](const Board& board, const PieceMaps& maps) { eval_bishop_diagonals(board, maps, 3); };
// The expected figures fit 2 points per square seen, the first piece on each ray included, 20 for
// two rooks that see each other, and 27 for a rook on the seventh, or 40 with the enemy king on
// the eighth. Doubled rooks on the seventh make 2 * 28 + 2 * 40 + 20 = 156.
const BoardTerm ROOKS = [](const Board&, const PieceMaps& maps) { eval_rooks(maps); };
const BoardTerm ROOK_FILES = [](const Board&, const PieceMaps& maps) { eval_rook_files(maps, pawn_terms(maps)); };
// Both cases fit 14 less 2 per step to the enemy king: 12 next to it, -14 at fourteen steps. The
// queen's cases fit 21 less 3 per step.
const BoardTerm ROOK_TROPISM = [](const Board&, const PieceMaps& maps) { eval_rook_tropism(maps); };
// The negative weight turns centralisation into a cost: d4 gives 6 * -2 = -12. With weight 4 the
// same function rewards it, c3 giving (6 - 2) * 4 = 16.
const BoardTerm QUEENS_OPENING = [](const Board&, const PieceMaps& maps) { eval_queen_centralisation(maps, -2); };
const BoardTerm QUEENS_4 = [](const Board&, const PieceMaps& maps) { eval_queen_centralisation(maps, 4); };
const BoardTerm QUEEN_TROPISM = [](const Board&, const PieceMaps& maps) { eval_queen_tropism(maps); };
// The shield cases fit a base of 25 for a king on g1 and 15 in a corner, plus 15 for each shield
// pawn on the second rank and 5 on the third: g1 behind three pawns gives 25 + 3 * 15 = 70, and h1
// with g2 and h3 gives 15 + 15 + 5 = 35.
const BoardTerm KING_SAFETY = [](const Board&, const PieceMaps& maps) { eval_king_safety(maps); };
// Takes only the weight, so the king squares must be known before it runs. The weight multiplies
// the difference in centre distance: e4 is 0 steps out and e8 is 3, so 3 * 3 = 9.
const BoardTerm KINGS_3 = [](const Board&, const PieceMaps&) { eval_king_centralisation(3); };
const BoardTerm KINGS_8 = [](const Board&, const PieceMaps&) { eval_king_centralisation(8); };
const BoardTerm MOP_UP = [](const Board&, const PieceMaps& maps) { eval_mop_up(maps); };

const TermCase TERM_CASES[] = {
    {"knight in a corner", "Ke1 ke8 Na1", KNIGHTS, 0, 0},
    {"knight on a centre square", "Ke1 ke8 Nd4", KNIGHTS, 24, 0},
    {"knight on b1, five steps out", "Ke1 ke8 Nb1", KNIGHTS, 4, 0},
    {"knights of both colours on centre squares", "Ke1 ke8 Nd4 ne5", KNIGHTS, 0, 0},

    {"bishop in a corner of an empty board", "Ba1 Kb1 kh1", BISHOPS_1, 0, 0},
    {"bishop on d4 of an empty board", "Bd4 Ka2 kh1", BISHOPS_1, 6, 0},
    {"bishop weight multiplies the sum", "Bd4 Ka2 kh1", BISHOPS_3, 18, 0},
    {"enemy king seen through an enemy knight", "Ba1 Ka2 kh8 nd4", BISHOPS_1, 13, 0},
    {"own pawns on own half block the bishop", "Bc1 Pb2 Pd2 Ke1 ke8", BISHOPS_1, -10, 0},
    {"own pawn on the other half", "Ba1 Pe5 Kb1 kh1", BISHOPS_1, 1, 0},
    {"own queen, rook, knights and king", "Ba1 Qb2 Rc3 Nd4 Ne5 Kf6 kh1", BISHOPS_1, 7, 0},
    {"enemy queen, rook, pawn and king", "Ba1 qb2 rc3 pf6 kg7 Kh1", BISHOPS_1, 25, 0},

    {"rooks on a1 and h1 see each other", "Ra1 Rh1 Kd3 ke6", ROOKS, 76, 0},
    {"rook on the seventh, king on the eighth", "Ra7 ke8 Ke1", ROOKS, 68, 0},
    {"rook on the seventh, king off the eighth", "Ra7 ke6 Ke1", ROOKS, 55, 0},
    {"rays end on the first piece, either colour", "Rd4 Pd6 pf4 Ke1 ke8", ROOKS, 20, 0},
    {"doubled rooks on the seventh", "Ra7 Rh7 kg8 Kg1", ROOKS, 156, 0},

    {"rook on an open file", "Ra1 Ke1 ke8", ROOK_FILES, 10, 0},
    {"rook on a half-open file", "Ra1 pa7 Ke1 ke8", ROOK_FILES, 4, 0},
    {"rook behind its own pawn", "Ra1 Pa2 pa7 Ke1 ke8", ROOK_FILES, 0, 0},

    {"rook next to the enemy king", "Rd7 kd8 Ke1", ROOK_TROPISM, 12, 0},
    {"rook far from the enemy king goes negative", "Ra1 kh8 Kd1", ROOK_TROPISM, -14, 0},

    {"opening: queen on a centre square costs 12", "Qd4 Ke1 ke8", QUEENS_OPENING, -12, 0},
    {"opening: queen in a corner costs nothing", "Qa1 Ke1 ke8", QUEENS_OPENING, 0, 0},
    {"late endgame: queen on c3", "Qc3 Ke1 ke8", QUEENS_4, 16, 0},

    {"queen next to the enemy king", "Qd7 kd8 Ke1", QUEEN_TROPISM, 18, 0},
    {"queen far from the enemy king", "Qa1 kh8 Ke1", QUEEN_TROPISM, -21, 0},

    {"king g1 behind f2 g2 h2", "Kg1 Pf2 Pg2 Ph2 ke8", KING_SAFETY, 70, 0},
    {"black king h8 behind g7 h7", "Ke1 kh8 pg7 ph7", KING_SAFETY, -45, 0},
    {"king on e4", "Ke4 ke8", KING_SAFETY, -100, 0},
    {"shield pawns on the third rank", "Kg1 Pg3 Pf3 ke8", KING_SAFETY, 35, 0},
    {"king on a1: shield of the a- and b-files only", "Ka1 Pa2 Pb2 Pc2 ke8", KING_SAFETY, 45, 0},
    {"king on h1: shield of the g- and h-files only", "Kh1 Pf2 Pg2 Ph3 ke8", KING_SAFETY, 35, 0},
    {"black king b8 with pawns on its second and third ranks", "kb8 pa6 pb7 pc6 Ke1", KING_SAFETY, -50, 0},
    {"king on g2", "Kg2 ke8", KING_SAFETY, 15, 0},
    {"king on a2", "Ka2 ke8", KING_SAFETY, 10, 0},
    {"king on e2", "Ke2 ke8", KING_SAFETY, -15, 0},
    {"king on d3", "Kd3 ke8", KING_SAFETY, -40, 0},
    {"king on e5", "Ke5 ke8", KING_SAFETY, -200, 0},
    {"king on c6", "Kc6 ke8", KING_SAFETY, -400, 0},
    {"kings on each other's first rank", "Ka8 kh1", KING_SAFETY, 0, 0},

    {"endgame: kings on e4 and e8", "Ke4 ke8", KINGS_3, 9, 0},
    {"late endgame: kings on a1 and d5", "Ka1 kd5", KINGS_8, -48, 0},

    {"mating: 9 * 6 = 54 for the king in a corner, less 2 per step between the kings", "Kh1 ka8", MOP_UP,
     54 - 2 * 14, 500},
    {"mating: white king on the c-file", "Kc3 ka8", MOP_UP, 42, 500},
    {"mating: white knight closes in", "Kf6 ka8 Nb6", MOP_UP, 36, 500},
    {"mating: the weaker side's knight is ignored", "Kh1 ka8 nb6", MOP_UP, 26, 500},
    {"mating: black ahead", "Kh1 ka8", MOP_UP, -26, -500},
    {"mating: black ahead, its king on the sixth rank", "Ka1 kb6", MOP_UP, -44, -300},
};

class PieceTermTest : public PlacedPositionTest {};

// Each case also runs on its colour mirror, which must score the negated amount.
TEST_F(PieceTermTest, TermsScoreTheirPositionsAndTheMirroredPositionsOpposite)
{
    for (const TermCase& c : TERM_CASES) {
        place(c.pieces);
        eval_state.root_material_diff = c.material_diff;
        EXPECT_EQ(run(c.term), c.expected) << c.rule << ": " << c.pieces;

        const std::string mirrored = mirrored_pieces(c.pieces);
        place(mirrored);
        // Mirroring swaps the side that is ahead, so the material difference must change sign with
        // the squares; otherwise the mop-up would press with the wrong king.
        eval_state.root_material_diff = -c.material_diff;
        EXPECT_EQ(run(c.term), -c.expected) << c.rule << ", mirrored: " << mirrored;
    }
}

TEST_F(PieceTermTest, MopUpTakesTheMaterialOfTheRootAndTheLineTogether)
{
    place("Kh1 ka8");
    // The two fields are added: -100 + 600 = 500 puts White ahead, and 600 - 600 = 0 is level.
    // Reading the root figure alone would swap both signs.
    eval_state.root_material_diff = -100;
    eval_state.material_diff_change = 600;
    EXPECT_EQ(run(MOP_UP), 26);

    eval_state.root_material_diff = 600;
    eval_state.material_diff_change = -600;
    EXPECT_EQ(run(MOP_UP), -26) << "equal material: Black is taken as the stronger side";
}

// Equal material is deliberately lopsided: the position and its mirror do not score opposite.
TEST_F(PieceTermTest, MopUpWithEqualMaterialTreatsBlackAsStronger)
{
    // Neither run sets a material difference, so both count as level. The kings stand in opposite
    // corners each time, so the amount is 54 - 28 = 26, and Black gets it in both.
    place("Kh1 ka8");
    const std::int32_t black_pressing = run(MOP_UP);
    place(mirrored_pieces("Kh1 ka8"));
    const std::int32_t mirror_black_pressing = run(MOP_UP);
    EXPECT_EQ(black_pressing, -26);
    EXPECT_EQ(mirror_black_pressing, -26);
}

// Steps run to the nearest of the four centre squares: b7 is two files and two ranks away, giving
// 4. A corner's 6 is the maximum.
TEST(DistanceTest, CentreDistanceCountsFileAndRankSteps)
{
    const struct {
        const char* square;
        std::uint32_t expected;
    } cases[] = {{"d4", 0}, {"e4", 0}, {"d5", 0}, {"e5", 0}, {"c3", 2}, {"h4", 3},
                 {"b7", 4}, {"b1", 5}, {"a1", 6}, {"h1", 6}, {"a8", 6}, {"h8", 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(centre_distance(at(c.square)), c.expected) << c.square;
    }
}

// Diagonal steps cost two, so a1 to h8 is 7 + 7 = 14. c3 and e2 are tried both ways round because
// the order of the arguments must not matter.
TEST(DistanceTest, SquareDistanceAddsFileAndRankSteps)
{
    const struct {
        const char* a;
        const char* b;
        std::uint32_t expected;
    } cases[] = {{"a1", "a1", 0}, {"a1", "h8", 14}, {"h1", "a8", 14},
                 {"c3", "e2", 3}, {"e2", "c3", 3}, {"g7", "g1", 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(square_distance(at(c.a), at(c.b)), c.expected) << c.a << "-" << c.b;
    }
}

// An enemy queen counts 9 and an own one 3, while the own king counts nothing. An own pawn costs 5
// on its own half and gives 1 beyond it; e4 and e5 lie on either side of that border for both
// colours.
TEST(DiagonalSquareValueTest, ValuesWhatStandsOnTheSquareForEitherBishop)
{
    const struct {
        bool white_bishop;
        PieceCode piece;
        const char* square;
        std::int32_t expected;
    } cases[] = {
        {true, EMPTY, "e4", 0},
        {true, BLACK_KING, "e4", 10},
        {true, BLACK_QUEEN, "e4", 9},
        {true, BLACK_ROOK, "e4", 5},
        {true, BLACK_BISHOP, "e4", 3},
        {true, BLACK_KNIGHT, "e4", 3},
        {true, BLACK_PAWN, "e4", 1},
        {true, WHITE_KING, "e4", 0},
        {true, WHITE_QUEEN, "e4", 3},
        {true, WHITE_ROOK, "e4", 2},
        {true, WHITE_BISHOP, "e4", 1},
        {true, WHITE_KNIGHT, "e4", 1},
        {true, WHITE_PAWN, "e4", -5},
        {true, WHITE_PAWN, "a1", -5},
        {true, WHITE_PAWN, "e5", 1},
        {false, WHITE_KING, "e5", 10},
        {false, WHITE_QUEEN, "e5", 9},
        {false, WHITE_ROOK, "e5", 5},
        {false, WHITE_KNIGHT, "e5", 3},
        {false, WHITE_PAWN, "e5", 1},
        {false, BLACK_KING, "e5", 0},
        {false, BLACK_QUEEN, "e5", 3},
        {false, BLACK_ROOK, "e5", 2},
        {false, BLACK_BISHOP, "e5", 1},
        {false, BLACK_PAWN, "e5", -5},
        {false, BLACK_PAWN, "h8", -5},
        {false, BLACK_PAWN, "e4", 1},
    };
    for (const auto& c : cases) {
        // A fresh board for each case keeps the previous case's piece out.
        Board board{};
        const SquareNode square = at(c.square);
        board.squares[square_index(square.file, square.rank)] = c.piece;
        EXPECT_EQ(diagonal_square_value(c.white_bishop, board, square), c.expected)
            << (c.white_bishop ? "white" : "black") << " bishop, piece " << c.piece << " on " << c.square;
    }
}

}  // namespace
