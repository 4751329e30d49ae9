// The evaluation against a plain one written straight from its rules, scanning the board square
// by square, over every line a short walk meets from positions chosen for their corners:
// promotions, several pawns on one file, rooks and bishops among many pieces, the mating phase.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/edition.h"
#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/evaluate.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/piece_maps.h"
#include "engine/tracking.h"
#include "tests/support/fen.h"

namespace {

// These are the phases matches_reference goes through. reference_evaluation uses the enum value of
// a phase as an index into the four rows of PHASE_WEIGHTS, and deals with PHASE_MATING before that
// lookup because it has no row.
constexpr GamePhase ALL_PHASES[] = {PHASE_OPENING, PHASE_MIDDLEGAME, PHASE_ENDGAME, PHASE_LATE_ENDGAME,
                                    PHASE_MATING};

// Coordinates are signed and count from 0, so the ray walks can step to -1 or 8 and let on_board
// end them.
struct Square {
    std::int32_t file;
    std::int32_t rank;
};

bool on_board(std::int32_t file, std::int32_t rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// The casts to unsigned happen without a check, so callers must pass coordinates on the board; -1
// would turn into a huge index.
PieceCode at(const Board& board, std::int32_t file, std::int32_t rank)
{
    return board.squares[square_index(static_cast<std::uint32_t>(file), static_cast<std::uint32_t>(rank))];
}

// Steps to the nearer of the two middle lines: 3 and 4 give 0, 0 and 7 give 3. The sum over file
// and rank therefore runs from 0 on d4 to 6 in a corner.
std::int32_t centre_steps(std::int32_t coordinate) { return coordinate < 4 ? 3 - coordinate : coordinate - 4; }
std::int32_t centre_distance_of(Square s) { return centre_steps(s.file) + centre_steps(s.rank); }
// Distance is counted in file steps plus rank steps, not in king moves: a1 to c2 is 2 + 1 = 3.
std::int32_t distance(Square a, Square b) { return std::abs(a.file - b.file) + std::abs(a.rank - b.rank); }

// The rules of one colour; `sign` turns White's rule into Black's.
struct Side {
    bool white;
    std::int32_t sign;
    PieceCode king, queen, rook, bishop, knight, pawn;
    // Ranks as this colour sees them, 0 being its own back rank. Board rank 6 stays 6 for White
    // and becomes 1 for Black, so one rule text serves both.
    std::int32_t relative(std::int32_t rank) const { return white ? rank : 7 - rank; }
};

constexpr Side WHITE_SIDE{true, 1, WHITE_KING, WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN};
constexpr Side BLACK_SIDE{false, -1, BLACK_KING, BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};

struct Counts {
    std::int32_t pawns_per_file[2][8] = {};  // [white][file]
};

Counts count_pawns(const Board& board)
{
    Counts counts;
    for (std::int32_t file = 0; file < 8; ++file) {
        for (std::int32_t rank = 0; rank < 8; ++rank) {
            counts.pawns_per_file[1][file] += at(board, file, rank) == WHITE_PAWN ? 1 : 0;
            counts.pawns_per_file[0][file] += at(board, file, rank) == BLACK_PAWN ? 1 : 0;
        }
    }
    return counts;
}

// A board without the king gives a1, which looks the same as a king standing there, so the
// positions fed in must hold both kings.
Square find_king(const Board& board, PieceCode king)
{
    for (std::int32_t file = 0; file < 8; ++file) {
        for (std::int32_t rank = 0; rank < 8; ++rank) {
            if (at(board, file, rank) == king) {
                return {file, rank};
            }
        }
    }
    return {0, 0};
}

// What a piece on a bishop's diagonal adds beyond the 1 that bishop_term gives for the square
// itself.
std::int32_t bishop_value(const Side& side, PieceCode content, std::int32_t rank)
{
    if (content == EMPTY) {
        return 0;
    }
    const bool own = is_white_piece(content) == side.white;
    // Relies on the piece codes running king to pawn for White from 1, then in the same order for
    // Black six higher. Codes 3 and 9 both give 2, the rook entry of the tables. EMPTY has to be
    // gone before this subtraction.
    const std::int32_t type = static_cast<std::int32_t>((content - 1) % 6);  // king .. pawn
    constexpr std::int32_t ENEMY[6] = {10, 9, 5, 3, 3, 1};
    constexpr std::int32_t OWN[6] = {0, 3, 2, 1, 1, 1};
    if (!own) {
        return ENEMY[type];
    }
    // An own pawn that has not passed its fourth rank costs 5 instead of earning 1. For White that
    // is rank index 3 or less; for Black it is board rank 4 or more.
    if (type == 5 && side.relative(rank) <= 3) {
        return -5;
    }
    return OWN[type];
}

// The diagonals run to the edge of the board and go on through pieces, unlike the rook's lines.
// The start of -7 cancels the seven squares a bishop has from a corner of an empty board, giving
// 0; from d4 there are 13 squares, giving 6.
std::int32_t bishop_term(const Board& board, const Side& side, Square from)
{
    std::int32_t sum = -7;
    for (const auto& [df, dr] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
        for (std::int32_t f = from.file + df, r = from.rank + dr; on_board(f, r); f += df, r += dr) {
            sum += 1 + bishop_value(side, at(board, f, r), r);
        }
    }
    return sum;
}

// Each line stops at the first piece, whose square still counts 2. A White rook on a1 with a pawn
// on a2 and a rook on d1 gets 2 upwards and 3 * 2 + 10 to the right, 18 in all.
std::int32_t rook_term(const Board& board, const Side& side, Square from, Square enemy_king)
{
    std::int32_t sum = 0;
    for (const auto& [df, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        for (std::int32_t f = from.file + df, r = from.rank + dr; on_board(f, r); f += df, r += dr) {
            sum += 2;
            if (at(board, f, r) != EMPTY) {
                sum += at(board, f, r) == side.rook ? 10 : 0;
                break;
            }
        }
    }
    // Bonus for a rook on its seventh rank, larger while the enemy king is still on its own back
    // rank.
    if (side.relative(from.rank) == 6) {
        sum += side.relative(enemy_king.rank) == 7 ? 40 : 27;
    }
    return sum;
}

// Three cases by the king's own rank: the back rank uses a table by file plus the pawn shield, the
// second rank a short rule by file, and everything further up the ADVANCED table, from -40 on the
// third rank down to -400.
std::int32_t king_safety_term(const Board& board, const Side& side, Square king)
{
    constexpr std::int32_t HOME_RANK[8] = {15, 25, 10, -10, 0, 5, 25, 15};
    constexpr std::int32_t ADVANCED[8] = {0, 0, -40, -100, -200, -400, -400, -400};
    const std::int32_t rank = side.relative(king.rank);
    if (rank == 0) {
        std::int32_t sum = HOME_RANK[king.file];
        // Looks at the king's file and its neighbours, leaving out files beyond the edge. A pawn
        // one step ahead gives 15, two steps ahead 5. A White king on g1 behind pawns on f2, g2
        // and h3 scores 25 + 15 + 15 + 5 = 60.
        for (std::int32_t f = king.file - 1; f <= king.file + 1; ++f) {
            if (f >= 0 && f < 8) {
                sum += at(board, f, side.white ? 1 : 6) == side.pawn ? 15 : 0;
                sum += at(board, f, side.white ? 2 : 5) == side.pawn ? 5 : 0;
            }
        }
        return sum;
    }
    if (rank == 1) {
        return king.file == 1 || king.file == 6 ? 15 : king.file == 0 || king.file == 7 ? 10 : -15;
    }
    return ADVANCED[rank];
}

std::int32_t development_term(const Board& board, const Side& side, std::int32_t enemy_attackers, bool enemy_queen,
                              bool own_queen, std::int32_t w)
{
    // The home entries come from eval_state, not from the board, so they must already match this
    // position. An entry of 0 counts as a piece that has left its square.
    const std::uint32_t* home = side.white ? eval_state.white_home : eval_state.black_home;
    std::int32_t developed = 0;
    for (std::int32_t file : {1, 2, 5, 6}) {
        developed += home[file] == 0 ? 1 : 0;
    }
    // Charged only while the own queen is on the board but off her home entry. The charge shrinks
    // with each developed knight or bishop and grows with the rook entries: one minor piece out
    // and both rook entries at 1 gives 4 - 1 + 2 = 5, or 55 with the opening weight 11.
    const std::int32_t early_queen =
        own_queen && home[3] == 0
            ? 4 - developed + static_cast<std::int32_t>(home[0]) + static_cast<std::int32_t>(home[7])
            : 0;
    // An enemy queen sets the figure to 8 outright, whatever else the enemy has; without her it is
    // the count of enemy knights, bishops and rooks.
    const std::int32_t attackers = enemy_queen ? 8 : enemy_attackers;
    const bool castled = (side.white ? eval_state.white_castled : eval_state.black_castled) != 0;
    const bool kingside = (side.white ? board.castle_white_kingside : board.castle_black_kingside) != 0;
    const bool queenside = (side.white ? board.castle_white_queenside : board.castle_black_queenside) != 0;
    // Having castled removes the danger altogether; otherwise it grows as rights are lost. Against
    // an enemy queen, keeping only the kingside right costs 8 * 5 = 40, and having no right left
    // costs 8 * 20 = 160.
    const std::int32_t weight = castled                ? 0
                                : kingside && queenside ? 3
                                : kingside              ? 5
                                : queenside             ? 10
                                                        : 20;
    return 15 * developed - w * early_queen - attackers * weight;
}

// Only the kings and the stronger side's knights count here. With the weak king on a8 and the
// strong king on c7 the score is 9 * 6 - 2 * 3 + 2 = 50: drive the king to a corner and bring the
// own king close.
std::int32_t mop_up_term(const Board& board, Square white_king, Square black_king)
{
    // The stronger side is read from the material totals in eval_state, not counted on the board.
    // A balance of exactly 0 falls to Black.
    const bool white_ahead = eval_state.root_material_diff + eval_state.material_diff_change > 0;
    const Side& strong = white_ahead ? WHITE_SIDE : BLACK_SIDE;
    const Square strong_king = white_ahead ? white_king : black_king;
    const Square weak_king = white_ahead ? black_king : white_king;
    std::int32_t score = 9 * centre_distance_of(weak_king) - 2 * distance(strong_king, weak_king);
    for (std::int32_t file = 0; file < 8; ++file) {
        for (std::int32_t rank = 0; rank < 8; ++rank) {
            if (at(board, file, rank) == strong.knight) {
                score -= 2 * distance(weak_king, {file, rank});
            }
        }
    }
    if (strong_king.file == 2 || strong_king.file == 5 || strong_king.rank == 2 || strong_king.rank == 5) {
        score += 2;
    }
    // The score so far belongs to the stronger side; the sign turns it into White's view, which
    // the caller expects.
    return strong.sign * score;
}

// The weights of one phase; 0 switches a term off where the term has a weight.
struct PhaseWeights {
    bool centre_pawns, pawn_centralisation, structure, rook_tropism, rook_files, queen_tropism, king_safety,
        development;
    std::int32_t advancement, bishops, queen_centre, king_centre, early_queen, mobility;
};

// One row per phase in enum order, filled by position: eight switches, then six weights. In the
// first row -2 is queen_centre, 11 early_queen and 3 mobility. A new field must be added at the
// same place in all four rows.
constexpr PhaseWeights PHASE_WEIGHTS[4] = {
    {true, true, true, false, true, false, true, true, 0, 0, -2, 0, 11, 3},
    {false, true, true, true, true, true, true, true, 0, 3, 0, 0, 0, 5},
    {false, false, true, true, true, true, false, false, 2, 1, 2, 3, 0, 3},
    {false, false, true, true, false, true, false, false, 4, 0, 4, 8, 0, 3},
};

// Sums every term from White's view and turns the sign once at the end for the side to move.
// Besides the board it reads home squares, castling, promotions and move and target counts from
// eval_state, so tracking must have reached this very position.
std::int32_t reference_evaluation(const Board& board, GamePhase phase)
{
    // Index 0 is Black and 1 is White, as in pawns_per_file and in the attackers and queens arrays
    // below.
    const Square kings[2] = {find_king(board, BLACK_KING), find_king(board, WHITE_KING)};
    if (phase == PHASE_MATING) {
        const std::int32_t score = mop_up_term(board, kings[1], kings[0]);
        return board.side_to_move == SIDE_WHITE ? score : -score;
    }
    const PhaseWeights& weights = PHASE_WEIGHTS[phase];
    const Counts counts = count_pawns(board);
    std::int32_t score = 0;
    if (weights.centre_pawns) {
        // This term is taken from the engine's own eval_centre_pawns, which reports through
        // eval_accumulator. Clearing the accumulator first keeps an earlier total out of the
        // score.
        eval_state.eval_accumulator = 0;
        eval_centre_pawns(piece_maps(board));
        score += eval_state.eval_accumulator;
    }
    std::int32_t attackers[2] = {};
    bool queens[2] = {};
    for (std::int32_t file = 0; file < 8; ++file) {
        for (std::int32_t rank = 0; rank < 8; ++rank) {
            const PieceCode code = at(board, file, rank);
            if (code == EMPTY || code == WHITE_KING || code == BLACK_KING) {
                continue;
            }
            const bool white = is_white_piece(code);
            const Side& side = white ? WHITE_SIDE : BLACK_SIDE;
            const Square square{file, rank};
            const Square enemy_king = kings[white ? 0 : 1];
            const std::int32_t d = centre_distance_of(square);
            std::int32_t term = 0;
            if (code == side.pawn) {
                if (weights.pawn_centralisation) {
                    term += d == 0 ? 21 : d == 1 ? 15 : 6 - d;
                }
                // Steps beyond the starting rank, squared: a pawn on its seventh rank has 5, worth
                // 4 * 25 = 100 in the late endgame.
                const std::int32_t steps = side.relative(rank) - 1;
                term += weights.advancement * steps * steps;
                const std::int32_t(&own)[8] = counts.pawns_per_file[white ? 1 : 0];
                const bool left = file > 0 && own[file - 1] != 0;
                const bool right = file < 7 && own[file + 1] != 0;
                // Isolated means no own pawn on either neighbouring file at any rank. Each pawn is
                // charged by itself, so two isolated pawns on one file pay twice, besides the
                // doubling charge below.
                if (weights.structure && !left && !right) {
                    term -= ISOLATED_PAWN_PENALTY;
                }
            } else if (code == side.knight) {
                term += 24 - 4 * d;
                // The counts of attackers and the queen flags are complete only after the whole
                // scan, which is why development_term waits for the second loop.
                ++attackers[white ? 1 : 0];
            } else if (code == side.bishop) {
                term += weights.bishops * bishop_term(board, side, square);
                ++attackers[white ? 1 : 0];
            } else if (code == side.rook) {
                term += rook_term(board, side, square, enemy_king);
                if (weights.rook_tropism) {
                    term += 14 - 2 * distance(enemy_king, square);
                }
                // Needs a file free of own pawns: 4 if enemy pawns stand on it, 10 if it is fully
                // open.
                if (weights.rook_files && counts.pawns_per_file[white ? 1 : 0][file] == 0) {
                    term += counts.pawns_per_file[white ? 0 : 1][file] != 0 ? 4 : 10;
                }
                ++attackers[white ? 1 : 0];
            } else if (code == side.queen) {
                // The opening weight is negative, so a queen on d4 loses 2 * 6 = 12 there, while
                // the endgame weights reward the same square.
                term += weights.queen_centre * (6 - d);
                if (weights.queen_tropism) {
                    term += 21 - 3 * distance(enemy_king, square);
                }
                queens[white ? 1 : 0] = true;
            }
            score += side.sign * term;
        }
    }
    for (const Side& side : {WHITE_SIDE, BLACK_SIDE}) {
        const std::int32_t own = side.white ? 1 : 0;
        for (std::int32_t count : counts.pawns_per_file[own]) {
            // Each pawn beyond the first on a file costs 10, so three on one file cost 20.
            score -= side.sign * (weights.structure && count >= 2 ? 10 * (count - 1) : 0);
        }
        if (weights.king_safety) {
            score += side.sign * king_safety_term(board, side, kings[own]);
        }
        score += side.sign * weights.king_centre * (6 - centre_distance_of(kings[own]));
        if (weights.development) {
            score += side.sign * development_term(board, side, attackers[1 - own], queens[1 - own], queens[own],
                                                  weights.early_queen);
        }
    }
    // A promoted pawn no longer collects its advancement, so the promotion count pays instead: 30
    // * 4 = 120 in the late endgame, more than the 100 it had on the seventh rank.
    score += 30 * weights.advancement * (eval_state.white_promotions - eval_state.black_promotions);
    score += weights.mobility * (eval_state.white_move_count - eval_state.black_move_count);
    score += 3 * (eval_state.white_target_count - eval_state.black_target_count);
    return board.side_to_move == SIDE_WHITE ? score : -score;
}

// Every phase's evaluation of `board` and the pawns per file it leaves behind, against the
// reference; returns false at the first difference.
bool matches_reference(const Board& board, const std::string& line)
{
    // The scan is done once, since the board is the same in every phase and the pawn counts must
    // not depend on the phase.
    const Counts counts = count_pawns(board);
    for (const GamePhase phase : ALL_PHASES) {
        // evaluate_position gets its phase through this global, so each position is evaluated in
        // all five phases, whether or not its material suits them.
        search_state.game_phase = phase;
        const std::int32_t expected = reference_evaluation(board, phase);
        const std::int32_t evaluated = evaluate_position(board);
        EXPECT_EQ(evaluated, expected) << line << ", phase " << phase;
        for (std::uint32_t file = 0; file < 8; ++file) {
            EXPECT_EQ(eval_state.white_pawns_per_file[file], counts.pawns_per_file[1][file]) << line;
            EXPECT_EQ(eval_state.black_pawns_per_file[file], counts.pawns_per_file[0][file]) << line;
        }
        // Only a differing score ends the loop here. A wrong pawn count is recorded as a failure
        // and stops the walk through HasFailure.
        if (evaluated != expected) {
            return false;
        }
    }
    return true;
}

std::string move_name(const MoveNode& move)
{
    char text[8];
    move_text(move, text);
    return text;
}

// Every legal line to `depth`, the state kept in step as the search keeps it; returns the number
// of positions compared.
std::uint32_t walk(const Board& board, int depth, const std::string& line)
{
    // The position is compared before any move is made, so depth 3 covers the positions after 0,
    // 1, 2 and 3 moves.
    if (!matches_reference(board, line)) {
        return 0;
    }
    std::uint32_t compared = 1;
    if (depth == 0) {
        return compared;
    }
    MoveList moves = generate_moves(board);
    remove_illegal_moves(board, &moves);
    // Runs on the list after the illegal moves are taken out, so they cannot be mapped as targets.
    map_move_targets(board, moves);
    // A failure anywhere below also ends the loops of the callers, so one difference does not
    // flood the output with its descendants.
    for (const MoveNode* move = moves; move != nullptr && !::testing::Test::HasFailure(); move = move->next) {
        Board* child = make_move_copy(board, *move);
        // The board is copied for each child, but eval_state is shared and changed in place. Every
        // tracked move must be undone before the next sibling, or all later comparisons would
        // start from the wrong state.
        tracking_do_move(*move);
        compared += walk(*child, depth - 1, line + " " + move_name(*move));
        tracking_undo_move(*move);
        // The walk owns the copy and the move list; each is given back only after the recursion
        // and the undo have finished using it.
        release_board(child);
    }
    free_move_list(&moves);
    return compared;
}

// The evaluation state and the phase are global, so each test starts from a reset state and puts
// the phase back; matches_reference leaves it at the last phase it tried.
class EvaluationReferenceTest : public ::testing::Test {
protected:
    void SetUp() override { reset_eval_state(); }
    void TearDown() override
    {
        release_eval_state();
        search_state.game_phase = PHASE_OPENING;
    }
};

TEST_F(EvaluationReferenceTest, EveryPhaseAgreesWithThePlainRulesAlongShortLines)
{
    struct Case {
        std::string_view fen;
        int depth;
    };
    const Case cases[] = {
        {START_FEN, 3},
        {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P3BPPP/R1BQ1RK1 w - - 0 9", 2},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
        // Promotions with and without capture for both sides.
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2},
        // Three pawns on a file, pawns on the edge files, rooks on and off open files.
        {"r3k2r/p1p3p1/p1p3p1/p1p3p1/P1P3P1/P1P3P1/P1P3P1/R3K2R w KQkq - 0 1", 3},
        {"1r4k1/1pp2ppp/1p6/8/8/1P6/1PP2PPP/1R4K1 w - - 0 1", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        // Mating material: queen, rook, knights.
        {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 3},
        {"8/8/3k4/8/8/8/8/R1N1K1N1 b - - 0 1", 3},
    };
    std::uint32_t compared = 0;
    for (const Case& c : cases) {
        Board root = board_from_fen(c.fen);
        // Tracking only applies changes move by move, so the state has to be built from the root
        // board before the walk begins.
        prepare_eval_state(root);
        compared += walk(root, c.depth, std::string(c.fen) + ":");
        release_eval_state();
        ASSERT_FALSE(HasFailure());
    }
    // Guards against a test that passes by comparing next to nothing, as it would if no moves were
    // generated. The initial position at depth 3 alone brings 1 + 20 + 400 + 8902 = 9323
    // positions.
    EXPECT_GT(compared, 20000U);
}

}  // namespace
