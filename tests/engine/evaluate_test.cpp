// The evaluation driver by phase and its pawn, development, mobility and target terms: small
// placed positions for the terms, whole positions built by prepare_eval_state for the
// start position and the colour-mirror symmetry.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/edition.h"
#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/piece_maps.h"
#include "tests/engine/placed_position.h"
#include "tests/support/fen.h"

namespace {

constexpr GamePhase ALL_PHASES[] = {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDGAME, PHASE_LATE_ENDGAME,
                                    PHASE_MATING};

// Gives the castling rights of the colour-mirrored position: "KQ" becomes "kq" and "Q" becomes
// "q". The result comes out in the order K, Q, k, q whatever the order of the input, and empty
// rights stay empty.
std::string mirrored_rights(std::string_view rights)
{
    std::string mirrored;
    for (const char right : {'K', 'Q', 'k', 'q'}) {
        // Upper-case letters sort before 'a' in ASCII, so the comparison tells White's letters
        // from Black's, and the offset turns each into the same wing's letter of the other colour.
        const char twin = static_cast<char>(right < 'a' ? right - 'A' + 'a' : right - 'a' + 'A');
        if (rights.find(twin) != std::string_view::npos) {
            mirrored += right;
        }
    }
    return mirrored;
}

// ---------------------------------------------------------------------------------------------
// Pawn terms

struct TermCase {
    const char* rule;
    const char* pieces;
    BoardTerm term;
    // Signed from White's side: a good white pawn counts up, a good black one down. The mirrored
    // run relies on this when it expects the exact negative.
    std::int32_t expected;
};

const BoardTerm CENTRE_PAWNS = [](const Board&, const PieceMaps& maps) { eval_centre_pawns(maps); };
const BoardTerm PAWN_CENTRALISATION = [](const Board&, const PieceMaps& maps) {
    eval_pawn_centralisation(pawn_terms(maps));
};
// Both terms run inside one call, so the case using it checks that they add up rather than replace
// each other: 25 for the centre and 21 for centralisation give 46 on d4.
const BoardTerm CENTRE_AND_CENTRALISATION = [](const Board&, const PieceMaps& maps) {
    eval_centre_pawns(maps);
    eval_pawn_centralisation(pawn_terms(maps));
};
const BoardTerm PAWN_STRUCTURE = [](const Board&, const PieceMaps& maps) { eval_pawn_structure(pawn_terms(maps)); };
// The endgame weighs pawn advancement by 2 and the late endgame by 4; the two wrappers let the
// table and the promotion test use the same pawns under either weight.
const BoardTerm ADVANCEMENT_2 = [](const Board&, const PieceMaps& maps) { eval_pawn_advancement(pawn_terms(maps), 2); };
const BoardTerm ADVANCEMENT_4 = [](const Board&, const PieceMaps& maps) { eval_pawn_advancement(pawn_terms(maps), 4); };

// Centralisation counts file steps plus rank steps to the nearest of d4, e4, d5 and e5: c3 is two
// away, a2 is 3 + 2 = 5 away. In the mixed centre row, c3 and f3 give 10 each, f4 gives 18 and
// Black's f6 takes 10, making 28. Advancement fits the square of the ranks gained: a7 has gained
// five, so 25 times the weight, and e4 two, so 4 * 2 = 8.
const TermCase PAWN_CASES[] = {
    {"white pawn on d3 counts 10", "Pd3 Ke1 ke8", CENTRE_PAWNS, 10},
    {"black pawn on d3 counts nothing", "pd3 Ke1 ke8", CENTRE_PAWNS, 0},
    {"white pawn on e6 counts nothing", "Pe6 Ke1 ke8", CENTRE_PAWNS, 0},
    {"centre square", "Pd4 Ke1 ke8", CENTRE_PAWNS, 25},
    {"wide centre", "pc5 Ke1 ke8", CENTRE_PAWNS, -18},
    {"black pawn on e6", "pe6 Ke1 ke8", CENTRE_PAWNS, -10},
    {"pawns off the centre block", "Pb4 Pg5 pa3 Ke1 ke8", CENTRE_PAWNS, 0},
    {"first steps on the wing files and the wide centre on f", "Pc3 Pf3 Pf4 pf6 Ke1 ke8", CENTRE_PAWNS, 28},
    {"black centre and wide centre on both wings", "pe4 pd5 pc4 pf5 Ke1 ke8", CENTRE_PAWNS, -86},
    {"opening: pawn on d4 is 25 for the centre and 21 for centralisation", "Pd4 Ke1 ke8",
     CENTRE_AND_CENTRALISATION, 46},

    {"pawn on a centre square", "Pd4 Ke1 ke8", PAWN_CENTRALISATION, 21},
    {"pawn next to the centre", "Pc4 Ke1 ke8", PAWN_CENTRALISATION, 15},
    {"pawn two steps out", "Pc3 Ke1 ke8", PAWN_CENTRALISATION, 4},
    {"pawn five steps out", "Pa2 Ke1 ke8", PAWN_CENTRALISATION, 1},
    {"black pawn five steps out", "ph7 Ke1 ke8", PAWN_CENTRALISATION, -1},

    {"three c-pawns: doubled twice and each isolated", "Pc2 Pc3 Pc4 Ke1 ke8", PAWN_STRUCTURE, -(20 + 3 * 14)},
    {"doubled a-pawns with a b-pawn beside them", "Pa2 Pa3 Pb2 Ke1 ke8", PAWN_STRUCTURE, -10},
    {"isolated pawns on f and h", "Pf2 Ph2 Ke1 ke8", PAWN_STRUCTURE, -28},
    {"edge pawns look at one neighbour file", "Pa2 Ph2 pa7 Ke1 ke8", PAWN_STRUCTURE, -14},
    {"connected pawns", "Pd4 Pe4 Ke1 ke8", PAWN_STRUCTURE, 0},

    {"endgame: pawn on the seventh rank", "Pa7 Ke1 ke8", ADVANCEMENT_2, 25 * 2},
    {"late endgame: pawn on the seventh rank", "Pa7 Ke1 ke8", ADVANCEMENT_4, 25 * 4},
    {"pawn on its starting rank", "Pa2 Ke1 ke8", ADVANCEMENT_2, 0},
    {"pawn on the fourth rank", "Pe4 Ke1 ke8", ADVANCEMENT_2, 8},
};

class PawnTermTest : public PlacedPositionTest {};

// Each row is checked twice, as written and with colours and ranks swapped, so a term that treats
// one colour differently fails even where its White value is right.
TEST_F(PawnTermTest, TermsScoreTheirPositionsAndTheMirroredPositionsOpposite)
{
    for (const TermCase& c : PAWN_CASES) {
        place(c.pieces);
        EXPECT_EQ(run(c.term), c.expected) << c.rule << ": " << c.pieces;
        const std::string mirrored = mirrored_pieces(c.pieces);
        place(mirrored);
        EXPECT_EQ(run(c.term), -c.expected) << c.rule << ", mirrored: " << mirrored;
    }
}

// Only the lead in promotions counts: 2 for White less 1 for Black leaves one, so weight 4 gives
// 25 * 4 + 30 * 4 = 220 and weight 2 gives 50 + 60 = 110. The second run uses the same state, so
// the term must leave the promotion counts as it found them.
TEST_F(PawnTermTest, EachPromotionAlongTheLineAddsThirtyTimesTheWeight)
{
    place("Pa7 Ke1 ke8");
    eval_state.white_promotions = 2;
    eval_state.black_promotions = 1;
    EXPECT_EQ(run(ADVANCEMENT_4), 100 + 30 * 4);
    EXPECT_EQ(run(ADVANCEMENT_2), 50 + 30 * 2);
}

// Counting has to clear the old numbers before it adds. File a holds no white pawn here, so the
// planted 9 must turn into 0, while a count that only added would keep it. Index 0 is file a, so
// the two c-pawns show up at index 2.
TEST_F(PawnTermTest, PawnsPerFileAreRecountedFromThePawns)
{
    place("Pc2 Pc3 Pd4 pc7 ph7 ph6 Ke1 ke8");
    eval_state.white_pawns_per_file[0] = 9;  // stale counts of an earlier position
    count_pawns_per_file(piece_maps(board));
    const std::uint16_t white[8] = {0, 0, 2, 1, 0, 0, 0, 0};
    const std::uint16_t black[8] = {0, 0, 1, 0, 0, 0, 0, 2};
    for (std::uint32_t file = 0; file < 8; ++file) {
        EXPECT_EQ(eval_state.white_pawns_per_file[file], white[file]) << "file " << file;
        EXPECT_EQ(eval_state.black_pawns_per_file[file], black[file]) << "file " << file;
    }
}

// ---------------------------------------------------------------------------------------------
// Development

struct DevelopmentCase {
    const char* rule;
    const char* pieces;
    const char* rights;
    BoardTerm term;
    std::int32_t expected;
};

// The last argument is the weight of the early queen penalty. It is 11 in the opening and 0 in the
// middle game, so the same pieces can be scored with and without that penalty.
const BoardTerm OPENING_DEVELOPMENT = [](const Board& board, const PieceMaps& maps) {
    eval_development(board, maps, 11);
};
const BoardTerm MIDDLEGAME_DEVELOPMENT = [](const Board& board, const PieceMaps& maps) {
    eval_development(board, maps, 0);
};

// The 76 is made up of 160 for Black's rightless king on e8 facing a queen, less 8 * 3 for White's
// own uncastled king with both rights, less 15 for each of four minor pieces at home: 160 - 24 -
// 60. The early queen then costs 11 for each rook and minor piece still at home, six of them here.
// In the third row three minors and one rook are home, hence 160 - 45 = 115 and 4 * 11.
const DevelopmentCase DEVELOPMENT_CASES[] = {
    {"opening: queen out early with both rooks home", "Ke1 Qh5 Ra1 Rh1 Nb1 Bc1 Bf1 Ng1 ke8 qd8", "KQ",
     OPENING_DEVELOPMENT, 76 - 6 * 11},
    {"middle game: an early queen costs nothing", "Ke1 Qh5 Ra1 Rh1 Nb1 Bc1 Bf1 Ng1 ke8 qd8", "KQ",
     MIDDLEGAME_DEVELOPMENT, 76},
    {"early queen less the minor pieces already out", "Ke1 Qd3 Ra1 Nc3 Bc1 Bf1 Ng1 ke8", "", OPENING_DEVELOPMENT,
     115 - 4 * 11},
    {"castled side carries no castling weight, whatever its rights", "Kg1 ke8 qd8", "KQ", OPENING_DEVELOPMENT, 0},
    {"both rights", "Ke1 ke8 qd8", "KQ", OPENING_DEVELOPMENT, -8 * 3},
    {"king-side right only", "Ke1 ke8 qd8", "K", OPENING_DEVELOPMENT, -8 * 5},
    {"queen-side right only", "Ke1 ke8 qd8", "Q", OPENING_DEVELOPMENT, -8 * 10},
    {"no rights facing a queen costs 160", "Ke1 ke8 qd8", "", OPENING_DEVELOPMENT, -8 * 20},
    {"without a queen every rook and minor piece is an attacker", "Ke1 ke8 rd5 nc6 bf5", "", OPENING_DEVELOPMENT,
     -3 * 20},
};

class DevelopmentTest : public PlacedPositionTest {};

// The rights have to be mirrored along with the pieces; otherwise the king that moved to the other
// colour would be scored with the wrong castling weight and the negated value would not come out.
TEST_F(DevelopmentTest, DevelopmentScoresItsPositionsAndTheMirroredPositionsOpposite)
{
    for (const DevelopmentCase& c : DEVELOPMENT_CASES) {
        place(c.pieces);
        set_rights(c.rights);
        EXPECT_EQ(run(c.term), c.expected) << c.rule << ": " << c.pieces << " " << c.rights;

        const std::string mirrored = mirrored_pieces(c.pieces);
        place(mirrored);
        set_rights(mirrored_rights(c.rights));
        EXPECT_EQ(run(c.term), -c.expected) << c.rule << ", mirrored: " << mirrored;
    }
}

// ---------------------------------------------------------------------------------------------
// Mobility and targets

class MobilityTest : public PlacedPositionTest {};

// Differences are White's count less Black's: (30 - 20) * 3 = 30 moves, (20 - 25) * 3 = -15
// targets. The last case, 0 against 40, gives -200 only if the subtraction is done in a signed
// type; wrapped to an unsigned value it would turn into a huge bonus.
TEST_F(MobilityTest, MobilityAndTargetsWeighTheSignedDifferenceOfTheCounts)
{
    place("Ke1 ke8");
    eval_state.white_move_count = 30;
    eval_state.black_move_count = 20;
    eval_state.white_target_count = 20;
    eval_state.black_target_count = 25;
    EXPECT_EQ(run([](const Board&, const PieceMaps&) { eval_mobility(3); }), 30);
    EXPECT_EQ(run([](const Board&, const PieceMaps&) { eval_targets(); }), -15);

    eval_state.white_move_count = 0;
    eval_state.black_move_count = 40;
    EXPECT_EQ(run([](const Board&, const PieceMaps&) { eval_mobility(5); }), -200);
}

// Only the counts the search last mapped move the score: one more move or target square for
// White adds the phase's weight, and equal counts add nothing.
TEST_F(MobilityTest, EachPhaseWeighsTheMappedCounts)
{
    const struct {
        GamePhase phase;
        std::int32_t move_weight;
        std::int32_t target_weight;
    } cases[] = {{PHASE_OPENING, 3, 3}, {PHASE_MIDDLEGAME, 5, 3}, {PHASE_ENDGAME, 3, 3},
                 {PHASE_LATE_ENDGAME, 3, 3}, {PHASE_MATING, 0, 0}};
    for (const auto& c : cases) {
        place("Kg1 Rd1 Pc4 Nf3 ke8 pd5 bb7");
        eval_state.root_material_diff = 500;
        search_state.game_phase = c.phase;
        // The base is scored before any count is set by hand. Setting equal counts of 17 and 9
        // must then leave it unchanged, which shows that the size of the counts does not matter,
        // only their difference.
        const std::int32_t base = evaluate_position(board);
        eval_state.white_move_count = 17;
        eval_state.black_move_count = 17;
        eval_state.white_target_count = 9;
        eval_state.black_target_count = 9;
        EXPECT_EQ(evaluate_position(board), base) << "phase " << c.phase;
        ++eval_state.white_move_count;
        EXPECT_EQ(evaluate_position(board), base + c.move_weight) << "phase " << c.phase;
        // The extra move from the step before is still in place, so this expectation carries both
        // weights. In the opening that is base + 3 + 3, and in the mating phase base + 0 + 0.
        ++eval_state.white_target_count;
        EXPECT_EQ(evaluate_position(board), base + c.move_weight + c.target_weight) << "phase " << c.phase;
    }
}

// ---------------------------------------------------------------------------------------------
// The driver by phase, on placed positions worked out term by term

struct DriverCase {
    const char* rule;
    const char* pieces;
    const char* rights;
    std::uint16_t white_moves, black_moves, white_targets, black_targets;
    std::int32_t root_material_diff, material_diff_change;
    // Indexed directly by the GamePhase value, so the five phases must keep the values 0 to 4 in
    // this order. The numbers are from White's view with White to move.
    std::int32_t expected[5];  // opening, middle game, endgame, late endgame, mating
};

// A phase's value is the sum of its terms. The first row's endgame also loses pawn centralisation
// and development: -14 + 26 + 10 - 2 + 12 + 15 + 8 - 6 = 49, and its 600 of material is not added
// anywhere. In the second row the middle game drops the queen's -10 and the late endgame the
// bishop's 6. Its mating value is positive because the change of 1000 outweighs the root
// difference of -40; with Black ahead it would be -9, the first row mirrored.
const DriverCase DRIVER_CASES[] = {
    // Opening: centre 18, pawn centralisation 15, isolated -14, rook rays 26, open file 10, king g1 25,
    // targets 12, development 20, mobility 15. Middle game adds rook tropism -2, drops the
    // centre pawns, mobility 25. Endgame: advancement 8, king centralisation -6, no king safety.
    // Late endgame: advancement 16, king centralisation -16, no rook files. Mating: mop-up only.
    {"castled king, rook on an open file, isolated c-pawn", "Kg1 Rd1 Pc4 ke8", "", 10, 5, 8, 4, 600, 0,
     {127, 117, 49, 37, 9}},
    // Opening: pawn centralisation -6, knights -12, queen -10, king shield of g8 -70, targets 15,
    // development -36, mobility 30. Middle game: bishop 3 * 6, queen tropism -3, development -25,
    // mobility 50. Endgame: bishop 6, queen 10, king centralisation 6. Late: queen 20, kings 16.
    {"queen out, fianchettoed bishop against a king behind its pawns", "Ke1 Qd3 Nb1 Bb2 kg8 nf6 pf7 pg7 ph7", "Q",
     30, 20, 20, 15, -40, 1000, {-89, -33, 52, 66, 3}},
};

class DriverTest : public PlacedPositionTest {
protected:
    // Mirroring swaps the white and black counts and negates both material figures, so every input
    // describes the same game with colours exchanged. The eval_state fields are written after
    // place, as in the other tests that set them by hand.
    void set_up(const DriverCase& c, bool mirror, std::uint32_t side_to_move)
    {
        place(mirror ? mirrored_pieces(c.pieces) : std::string(c.pieces));
        set_rights(mirror ? mirrored_rights(c.rights) : std::string(c.rights));
        board.side_to_move = side_to_move;
        eval_state.white_move_count = mirror ? c.black_moves : c.white_moves;
        eval_state.black_move_count = mirror ? c.white_moves : c.black_moves;
        eval_state.white_target_count = mirror ? c.black_targets : c.white_targets;
        eval_state.black_target_count = mirror ? c.white_targets : c.black_targets;
        eval_state.root_material_diff = mirror ? -c.root_material_diff : c.root_material_diff;
        eval_state.material_diff_change = mirror ? -c.material_diff_change : c.material_diff_change;
    }
};

// The score is seen from the side to move. Handing the move to Black therefore flips the sign, and
// mirroring the position as well flips it back to the listed value. Each evaluation starts from a
// fresh set_up.
TEST_F(DriverTest, EachPhaseRunsItsTermsWithItsWeights)
{
    for (const DriverCase& c : DRIVER_CASES) {
        for (const GamePhase phase : ALL_PHASES) {
            search_state.game_phase = phase;
            set_up(c, false, SIDE_WHITE);
            EXPECT_EQ(evaluate_position(board), c.expected[phase]) << c.rule << ", phase " << phase;
            set_up(c, false, SIDE_BLACK);
            EXPECT_EQ(evaluate_position(board), -c.expected[phase])
                << c.rule << ", phase " << phase << ", Black to move";
            set_up(c, true, SIDE_BLACK);
            EXPECT_EQ(evaluate_position(board), c.expected[phase])
                << c.rule << ", phase " << phase << ", mirrored with Black to move";
        }
    }
}

// With White ahead, 26 comes from the two kings' squares alone. The second position keeps those
// kings and adds tripled pawns, a rook on the seventh, an early queen and large counts, each of
// which would move the score in another phase.
TEST_F(DriverTest, TheMatingPhaseCountsNoPawnOrPieceTerm)
{
    search_state.game_phase = PHASE_MATING;
    place("Kh1 ka8");
    eval_state.root_material_diff = 300;
    EXPECT_EQ(evaluate_position(board), 26);
    place("Kh1 ka8 Pc5 Pc6 Pc7 Pg3 Ra7 Qd4 pf2");
    eval_state.root_material_diff = 300;
    eval_state.white_move_count = 40;
    eval_state.white_target_count = 30;
    EXPECT_EQ(evaluate_position(board), 26);
}

// The tables above write 14 and 11 as plain numbers, so they hold only while the edition constants
// have these values. When one changes, this test points at the cause behind the failing rows.
TEST_F(DriverTest, TheEditionValuesAreKestrovas)
{
    EXPECT_EQ(ISOLATED_PAWN_PENALTY, 14);
    EXPECT_EQ(OPENING_EARLY_QUEEN_WEIGHT, 11);
}

// The terms find the pieces in the square sets and read the board only at fixed squares (the
// centre block, the kings' shields) and along the lines of rooks and bishops: whatever stands
// anywhere else on the board changes nothing.
TEST_F(DriverTest, TheBoardIsReadOnlyAtFixedSquaresAndAlongLines)
{
    const char* const pieces = "Kg1 Rd1 Bb2 Pf2 Pg2 Ph2 Pc4 Nf3 Qa4 kb8 rh8 bf5 pa7 pb7 pc6 nd7 qe7";
    for (const GamePhase phase : ALL_PHASES) {
        search_state.game_phase = phase;
        // The junk written at the end of the loop body spoils the board, so each phase places the
        // pieces again.
        place(pieces);
        eval_state.root_material_diff = 200;
        // The square sets are taken from the real position and passed to both evaluations. Later
        // changes to board.squares then leave the sets as they were, and a different score can
        // only come from a term that reads the array.
        const PieceMaps maps = piece_maps(board);
        const std::int32_t clean = evaluate_position(board, maps);

        // True marks a square that a term may look up on the board, indexed by file and then rank,
        // both from 0. This block covers c3 to f6.
        bool readable[8][8] = {};
        for (std::uint32_t file = 2; file <= 5; ++file) {
            for (std::uint32_t rank = 2; rank <= 5; ++rank) {
                readable[file][rank] = true;
            }
        }
        for (std::uint32_t file = 5; file <= 7; ++file) {  // shield of g1
            readable[file][1] = readable[file][2] = true;
        }
        for (std::uint32_t file = 0; file <= 2; ++file) {  // shield of b8
            readable[file][6] = readable[file][5] = true;
        }
        // Whole lines are marked, including the squares behind a blocking piece, so the test makes
        // no claim about how far along a line the terms look.
        for (std::uint32_t i = 0; i < 8; ++i) {
            readable[3][i] = readable[i][0] = true;  // rook d1
            readable[7][i] = readable[i][7] = true;  // rook h8
        }
        for (std::int32_t i = -7; i <= 7; ++i) {
            // The offsets run from -7 to 7 to reach both ends of a diagonal from any square, so
            // many land off the board. Signed parameters let those be dropped before they are used
            // as an index.
            const auto mark = [&readable](std::int32_t file, std::int32_t rank) {
                if (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
                    readable[file][rank] = true;
                }
            };
            mark(1 + i, 1 + i);  // bishop b2
            mark(1 + i, 1 - i);
            mark(5 + i, 4 + i);  // bishop f5
            mark(5 + i, 4 - i);
        }
        const PieceCode junk[] = {WHITE_PAWN, BLACK_PAWN, WHITE_ROOK, BLACK_QUEEN, WHITE_KNIGHT, BLACK_BISHOP};
        std::uint32_t filled = 0;
        for (std::uint32_t file = 0; file < 8; ++file) {
            for (std::uint32_t rank = 0; rank < 8; ++rank) {
                if (!readable[file][rank]) {
                    // Real pieces off the marked squares are overwritten too, such as the queen on
                    // a4, so a term that looked her up on the board instead of in the sets would
                    // be caught. The junk cycles through six codes of both colours.
                    board.squares[square_index(file, rank)] = junk[filled++ % std::size(junk)];
                }
            }
        }
        // Guards against a hollow pass: if nearly every square were marked readable, the
        // comparison below would prove little.
        ASSERT_GT(filled, 8U);
        EXPECT_EQ(evaluate_position(board, maps), clean) << "phase " << phase;
    }
}

// ---------------------------------------------------------------------------------------------
// Whole positions, with the state built by prepare_eval_state

PieceCode colour_swapped(PieceCode code)
{
    if (is_white_piece(code)) {
        return code + 6;
    }
    if (is_black_piece(code)) {
        return code - 6;
    }
    return code;
}

// Ranks reversed, colours, castling rights and the side to move swapped.
Board colour_mirror(const Board& board)
{
    Board mirror = board;
    for (std::uint32_t file = 0; file < 8; ++file) {
        for (std::uint32_t rank = 0; rank < 8; ++rank) {
            mirror.squares[square_index(file, 7 - rank)] = colour_swapped(board.squares[square_index(file, rank)]);
        }
    }
    mirror.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    mirror.castle_white_kingside = board.castle_black_kingside;
    mirror.castle_white_queenside = board.castle_black_queenside;
    mirror.castle_black_kingside = board.castle_white_kingside;
    mirror.castle_black_queenside = board.castle_white_queenside;
    return mirror;
}

struct Prepared {
    std::int32_t score;
    std::int32_t material_diff;
};

// Takes the board by value, so callers can pass the same const position for each phase. The phase
// is set after preparing so that it is the one in force, and both results are copied out before
// the state is released.
Prepared evaluate_prepared(Board board, GamePhase phase)
{
    prepare_eval_state(board);
    search_state.game_phase = phase;
    const Prepared result{evaluate_position(board), eval_state.root_material_diff};
    release_eval_state();
    return result;
}

TEST(WholePositionTest, TheStartPositionScoresZeroInEveryPhaseButMating)
{
    for (const std::uint32_t side : {SIDE_WHITE, SIDE_BLACK}) {
        Board board = board_from_fen(START_FEN);
        board.side_to_move = side;
        prepare_eval_state(board);
        // The counts are checked first so that the zeros below come from equal real counts, not
        // from empty ones. Each side has 16 pawn moves and 4 knight moves, which land on 16
        // different squares.
        ASSERT_EQ(eval_state.white_move_count, 20);
        ASSERT_EQ(eval_state.black_move_count, 20);
        ASSERT_EQ(eval_state.white_target_count, 16);
        ASSERT_EQ(eval_state.black_target_count, 16);
        for (const GamePhase phase : {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDGAME, PHASE_LATE_ENDGAME}) {
            search_state.game_phase = phase;
            EXPECT_EQ(evaluate_position(board), 0) << "phase " << phase << ", side " << side;
        }
        release_eval_state();
    }
}

const char* const SYMMETRY_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr3r/ppp2ppp/2n1b3/2b1q3/4P3/2NB1N2/PPP2PPP/R1BQ1RK1 b - - 3 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/R7/8/8/8/8/r7/6K1 w - - 0 1",
    "8/P6k/8/8/8/8/6Kp/8 b - - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "8/8/3k4/8/8/8/1N6/KB6 b - - 0 1",
    "r3k3/1P6/8/8/8/8/6p1/4K2R w Kq - 0 1",
};

// Mirroring swaps the colours and the side to move together, so the mover's score must stay the
// same while the material difference, counted as White less Black, changes its sign.
TEST(WholePositionTest, ColourMirroredPositionsScoreAlikeFromTheSideToMove)
{
    for (const char* fen : SYMMETRY_FENS) {
        const Board board = board_from_fen(fen);
        const Board mirror = colour_mirror(board);
        for (const GamePhase phase : ALL_PHASES) {
            const Prepared original = evaluate_prepared(board, phase);
            const Prepared mirrored = evaluate_prepared(mirror, phase);
            ASSERT_EQ(mirrored.material_diff, -original.material_diff) << fen;
            if (phase == PHASE_MATING && original.material_diff == 0) {
                continue;  // deliberately lopsided, see below
            }
            EXPECT_EQ(mirrored.score, original.score) << fen << ", phase " << phase;
        }
    }
}

// With equal material the mating phase takes Black as the side ahead, in the position and in
// its mirror alike, so the two do not agree.
TEST(WholePositionTest, MatingPhaseWithEqualMaterialIsNotMirrorSymmetric)
{
    const Board board = board_from_fen("k7/8/8/8/8/8/8/7K w - - 0 1");
    const Prepared original = evaluate_prepared(board, PHASE_MATING);
    const Prepared mirrored = evaluate_prepared(colour_mirror(board), PHASE_MATING);
    ASSERT_EQ(original.material_diff, 0);
    EXPECT_EQ(original.score, -26);
    EXPECT_EQ(mirrored.score, 26);
}

}  // namespace
