// The positional evaluation: the driver by game phase, the pawn terms, development and
// mobility. Every term adds to the accumulator from White's view.

#include "engine/evaluate.h"

#include <algorithm>
#include <iterator>

#include "engine/edition.h"
#include "engine/engine_state.h"
#include "engine/pawn_table.h"

namespace {

constexpr std::int32_t PROMOTION_WEIGHT = 30;
constexpr std::int32_t DEVELOPED_MINOR_BONUS = 15;
// A queen out early counts the pieces left at home: the minor pieces and the rooks.
constexpr std::int32_t MINOR_PIECE_COUNT = 4;
// An enemy queen alone threatens an exposed king as much as this many minor and major pieces.
constexpr std::int32_t QUEEN_ATTACKER_COUNT = 8;
constexpr std::int32_t CASTLING_WEIGHT_BOTH_RIGHTS = 3;
constexpr std::int32_t CASTLING_WEIGHT_KINGSIDE_RIGHT = 5;
constexpr std::int32_t CASTLING_WEIGHT_QUEENSIDE_RIGHT = 10;
constexpr std::int32_t CASTLING_WEIGHT_NO_RIGHT = 20;
constexpr std::int32_t TARGET_WEIGHT = 3;

constexpr std::uint32_t FILE_COUNT = 8;
// Home squares of the minor pieces.
constexpr std::uint32_t MINOR_HOME_FILES[4] = {1, 2, 5, 6};
constexpr std::uint32_t FILE_A = 0;
constexpr std::uint32_t FILE_D = 3;
constexpr std::uint32_t FILE_H = 7;

// Pawn advancement weights of the two endgame phases; king and queen weights of each phase.
constexpr std::int32_t ENDGAME_PAWN_ADVANCE = 2;
constexpr std::int32_t LATE_ENDGAME_PAWN_ADVANCE = 4;
constexpr std::int32_t MIDDLEGAME_BISHOP_WEIGHT = 3;
constexpr std::int32_t ENDGAME_BISHOP_WEIGHT = 1;
// Negative: in the opening a centralised queen is a target, not an asset.
constexpr std::int32_t OPENING_QUEEN_CENTRALISATION = -2;
constexpr std::int32_t ENDGAME_QUEEN_CENTRALISATION = 2;
constexpr std::int32_t LATE_ENDGAME_QUEEN_CENTRALISATION = 4;
constexpr std::int32_t ENDGAME_KING_CENTRALISATION = 3;
constexpr std::int32_t LATE_ENDGAME_KING_CENTRALISATION = 8;
constexpr std::int32_t MIDDLEGAME_EARLY_QUEEN_WEIGHT = 0;
constexpr std::int32_t OPENING_MOBILITY_WEIGHT = 3;
constexpr std::int32_t MIDDLEGAME_MOBILITY_WEIGHT = 5;
constexpr std::int32_t ENDGAME_MOBILITY_WEIGHT = 3;

void copy_pawns_per_file(const PawnTerms& pawns)
{
    std::copy(std::begin(pawns.white_pawns_per_file), std::end(pawns.white_pawns_per_file),
              std::begin(eval_state.white_pawns_per_file));
    std::copy(std::begin(pawns.black_pawns_per_file), std::end(pawns.black_pawns_per_file),
              std::begin(eval_state.black_pawns_per_file));
}

// Enemy pieces that can go for an uncastled king: those of the given colour.
std::int32_t king_attackers(const PieceMaps& maps, bool white)
{
    if (maps.by_code[white ? WHITE_QUEEN : BLACK_QUEEN] != 0) {
        return QUEEN_ATTACKER_COUNT;
    }
    return square_count(white ? maps.by_code[WHITE_ROOK] | maps.by_code[WHITE_KNIGHT] | maps.by_code[WHITE_BISHOP]
                              : maps.by_code[BLACK_ROOK] | maps.by_code[BLACK_KNIGHT] | maps.by_code[BLACK_BISHOP]);
}

std::int32_t castling_weight(std::uint32_t castled, std::uint32_t kingside_right, std::uint32_t queenside_right)
{
    if (castled != 0) {
        return 0;
    }
    if (kingside_right != 0 && queenside_right != 0) {
        return CASTLING_WEIGHT_BOTH_RIGHTS;
    }
    if (kingside_right != 0) {
        return CASTLING_WEIGHT_KINGSIDE_RIGHT;
    }
    if (queenside_right != 0) {
        return CASTLING_WEIGHT_QUEENSIDE_RIGHT;
    }
    return CASTLING_WEIGHT_NO_RIGHT;
}

// One side's development score: minor pieces out, less an early queen, less the danger to an
// uncastled king.
std::int32_t development_score(const std::uint32_t (&home)[FILE_COUNT], SquareSet own_queens,
                               std::int32_t attackers, std::int32_t castle_weight, std::int32_t w)
{
    std::int32_t developed = 0;
    for (std::uint32_t file : MINOR_HOME_FILES) {
        if (home[file] == 0) {
            ++developed;
        }
    }
    std::int32_t early_queen = 0;
    if (own_queens != 0 && home[FILE_D] == 0) {
        early_queen = MINOR_PIECE_COUNT - developed + static_cast<std::int32_t>(home[FILE_A]) +
                      static_cast<std::int32_t>(home[FILE_H]);
    }
    return DEVELOPED_MINOR_BONUS * developed - w * early_queen - attackers * castle_weight;
}

// The rook and queen terms add nothing when neither side has such a piece.
bool any_rooks(const PieceMaps& maps) { return (maps.by_code[WHITE_ROOK] | maps.by_code[BLACK_ROOK]) != 0; }
bool any_queens(const PieceMaps& maps) { return (maps.by_code[WHITE_QUEEN] | maps.by_code[BLACK_QUEEN]) != 0; }

void evaluate_opening(const Board& board, const PieceMaps& maps, const PawnTerms& pawns)
{
    eval_centre_pawns(maps);
    eval_pawn_centralisation(pawns);
    eval_pawn_structure(pawns);
    eval_knight_centralisation(maps);
    eval_rooks(maps);
    eval_rook_files(maps, pawns);
    eval_queen_centralisation(maps, OPENING_QUEEN_CENTRALISATION);
    eval_king_safety(maps);
    eval_development(board, maps, OPENING_EARLY_QUEEN_WEIGHT);
}

void evaluate_middlegame(const Board& board, const PieceMaps& maps, const PawnTerms& pawns)
{
    eval_pawn_centralisation(pawns);
    eval_pawn_structure(pawns);
    eval_knight_centralisation(maps);
    eval_bishop_diagonals(board, maps, MIDDLEGAME_BISHOP_WEIGHT);
    if (any_rooks(maps)) {
        eval_rooks(maps);
        eval_rook_tropism(maps);
        eval_rook_files(maps, pawns);
    }
    if (any_queens(maps)) {
        eval_queen_tropism(maps);
    }
    eval_king_safety(maps);
    eval_development(board, maps, MIDDLEGAME_EARLY_QUEEN_WEIGHT);
}

void evaluate_endgame(const Board& board, const PieceMaps& maps, const PawnTerms& pawns)
{
    eval_pawn_advancement(pawns, ENDGAME_PAWN_ADVANCE);
    eval_pawn_structure(pawns);
    eval_knight_centralisation(maps);
    eval_bishop_diagonals(board, maps, ENDGAME_BISHOP_WEIGHT);
    if (any_rooks(maps)) {
        eval_rooks(maps);
        eval_rook_tropism(maps);
        eval_rook_files(maps, pawns);
    }
    if (any_queens(maps)) {
        eval_queen_centralisation(maps, ENDGAME_QUEEN_CENTRALISATION);
        eval_queen_tropism(maps);
    }
    eval_king_centralisation(ENDGAME_KING_CENTRALISATION);
}

void evaluate_late_endgame(const PieceMaps& maps, const PawnTerms& pawns)
{
    eval_pawn_advancement(pawns, LATE_ENDGAME_PAWN_ADVANCE);
    eval_pawn_structure(pawns);
    eval_knight_centralisation(maps);
    if (any_rooks(maps)) {
        eval_rooks(maps);
        eval_rook_tropism(maps);
    }
    if (any_queens(maps)) {
        eval_queen_centralisation(maps, LATE_ENDGAME_QUEEN_CENTRALISATION);
        eval_queen_tropism(maps);
    }
    eval_king_centralisation(LATE_ENDGAME_KING_CENTRALISATION);
}

}  // namespace

// The positional score of `board` from its side to move's view, by the phase of the running
// search. The evaluation state must describe `board`.
std::int32_t evaluate_position(const Board& board) { return evaluate_position(board, piece_maps(board)); }

std::int32_t evaluate_position(const Board& board, const PieceMaps& maps)
{
    return evaluation_with_counts(position_terms(board, maps), board.side_to_move);
}

// The piece terms walk the square sets of `maps`, which hold the same pieces as the state's
// lists whenever the state describes `board`.
std::int32_t position_terms(const Board& board, const PieceMaps& maps)
{
    const PawnTerms& pawns = pawn_terms(maps);
    copy_pawns_per_file(pawns);
    eval_state.eval_accumulator = 0;
    switch (search_state.game_phase) {
    case PHASE_OPENING:
        evaluate_opening(board, maps, pawns);
        break;
    case PHASE_MIDDLEGAME:
        evaluate_middlegame(board, maps, pawns);
        break;
    case PHASE_ENDGAME:
        evaluate_endgame(board, maps, pawns);
        break;
    case PHASE_LATE_ENDGAME:
        evaluate_late_endgame(maps, pawns);
        break;
    case PHASE_MATING:
        eval_mop_up(maps);
        break;
    default:
        break;
    }
    return eval_state.eval_accumulator;
}

// Every phase before mating counts the targets and the mobility, with these mobility weights;
// the sum does not depend on the order its terms are added in.
constexpr std::int32_t MOBILITY_WEIGHTS[PHASE_MATING] = {OPENING_MOBILITY_WEIGHT, MIDDLEGAME_MOBILITY_WEIGHT,
                                                         ENDGAME_MOBILITY_WEIGHT, ENDGAME_MOBILITY_WEIGHT};

std::int32_t evaluation_with_counts(std::int32_t position, std::uint32_t side_to_move)
{
    eval_state.eval_accumulator = position;
    if (search_state.game_phase < PHASE_MATING) {
        eval_targets();
        eval_mobility(MOBILITY_WEIGHTS[search_state.game_phase]);
    }
    return side_to_move == SIDE_WHITE ? eval_state.eval_accumulator : -eval_state.eval_accumulator;
}

// Recounts both sides' pawns per file.
void count_pawns_per_file(const PieceMaps& maps) { copy_pawns_per_file(pawn_terms(maps)); }

// Pawns near the centre: 21 on a centre square, 15 next to it, fading to 0 in the corners.
void eval_pawn_centralisation(const PawnTerms& pawns) { eval_state.eval_accumulator += pawns.centralisation; }

// Doubled and isolated pawns.
void eval_pawn_structure(const PawnTerms& pawns) { eval_state.eval_accumulator += pawns.structure; }

// k times the square of each pawn's steps beyond its second rank (so a pawn on its seventh rank
// earns 25k); promotions along the line count 30k each.
void eval_pawn_advancement(const PawnTerms& pawns, std::int32_t k)
{
    eval_state.eval_accumulator +=
        k * pawns.advancement + PROMOTION_WEIGHT * k * (eval_state.white_promotions - eval_state.black_promotions);
}

// Developed minor pieces, the early queen (weight w) and the castling prospects of each side.
void eval_development(const Board& board, const PieceMaps& maps, std::int32_t w)
{
    const std::int32_t white_attackers = king_attackers(maps, true);
    const std::int32_t black_attackers = king_attackers(maps, false);
    const std::int32_t white_castle_weight =
        castling_weight(eval_state.white_castled, board.castle_white_kingside, board.castle_white_queenside);
    const std::int32_t black_castle_weight =
        castling_weight(eval_state.black_castled, board.castle_black_kingside, board.castle_black_queenside);
    eval_state.eval_accumulator += development_score(eval_state.white_home, maps.by_code[WHITE_QUEEN],
                                                     black_attackers, white_castle_weight, w);
    eval_state.eval_accumulator -= development_score(eval_state.black_home, maps.by_code[BLACK_QUEEN],
                                                     white_attackers, black_castle_weight, w);
}

// w per pseudo-legal move more than the opponent, as the search last mapped them.
void eval_mobility(std::int32_t w)
{
    eval_state.eval_accumulator +=
        w * (static_cast<std::int32_t>(eval_state.white_move_count) -
             static_cast<std::int32_t>(eval_state.black_move_count));
}

// 3 per square reached more than the opponent.
void eval_targets()
{
    eval_state.eval_accumulator +=
        TARGET_WEIGHT * (static_cast<std::int32_t>(eval_state.white_target_count) -
                         static_cast<std::int32_t>(eval_state.black_target_count));
}
