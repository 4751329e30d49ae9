#include "engine/tracking.h"

#include <cstdlib>

#include "engine/engine_state.h"

namespace {

constexpr std::uint32_t FIRST_RANK = 0;
constexpr std::uint32_t LAST_RANK = 7;
constexpr std::uint32_t KING_FILE = 4;
constexpr std::uint32_t QUEENSIDE_KING_FILE = 2;
constexpr std::uint32_t KINGSIDE_KING_FILE = 6;
constexpr std::uint32_t QUEENSIDE_CORNER_FILE = 0;
constexpr std::uint32_t QUEENSIDE_ROOK_FILE = 3;
constexpr std::uint32_t KINGSIDE_ROOK_FILE = 5;
constexpr std::uint32_t KINGSIDE_CORNER_FILE = 7;

// The list of each piece code in the state; none for kings and codes outside 1 to 12.
constexpr SquareList EvalState::*NO_LIST = nullptr;
constexpr SquareList EvalState::*LISTS_BY_CODE[BLACK_PAWN + 1] = {
    NO_LIST,
    NO_LIST,
    &EvalState::white_queen_list,
    &EvalState::white_rook_list,
    &EvalState::white_bishop_list,
    &EvalState::white_knight_list,
    &EvalState::white_pawn_list,
    NO_LIST,
    &EvalState::black_queen_list,
    &EvalState::black_rook_list,
    &EvalState::black_bishop_list,
    &EvalState::black_knight_list,
    &EvalState::black_pawn_list};

// The same list as piece_list gives.
SquareList* list_of(PieceCode code)
{
    if (code > BLACK_PAWN || LISTS_BY_CODE[code] == NO_LIST) {
        return nullptr;
    }
    return &(eval_state.*LISTS_BY_CODE[code]);
}

constexpr std::uint32_t BACK_RANKS = (1U << FIRST_RANK) | (1U << LAST_RANK);

// True when a square of the move lies on rank 1 or rank 8, where the home flags are.
bool touches_back_ranks(const MoveNode& move)
{
    return (((1U << move.from.rank) | (1U << move.to.rank)) & BACK_RANKS) != 0;
}
bool is_pawn(PieceCode code) { return code == WHITE_PAWN || code == BLACK_PAWN; }

SquareNode& king_square(PieceCode king) { return king == WHITE_KING ? eval_state.white_king : eval_state.black_king; }

SquareList* rook_list(PieceCode king) { return list_of(king == WHITE_KING ? WHITE_ROOK : BLACK_ROOK); }

std::int32_t& pawn_count(bool white) { return white ? eval_state.white_pawns : eval_state.black_pawns; }

std::int32_t& promotion_count(bool white) { return white ? eval_state.white_promotions : eval_state.black_promotions; }

std::uint32_t& castled_flag(PieceCode king)
{
    return king == WHITE_KING ? eval_state.white_castled : eval_state.black_castled;
}

// The king's two-file step from its home square; the rook's part of it is implied. The exact
// squares are required, as copy-make requires them to move the rook.
bool is_castling(const MoveNode& move)
{
    if (!is_king(move.piece)) {
        return false;
    }
    const std::uint32_t home_rank = move.piece == WHITE_KING ? FIRST_RANK : LAST_RANK;
    return move.from.file == KING_FILE && move.from.rank == home_rank && move.to.rank == home_rank &&
           (move.to.file == KINGSIDE_KING_FILE || move.to.file == QUEENSIDE_KING_FILE);
}

// The castling rook's corner and the square it lands on beside the king.
void castling_rook_squares(const MoveNode& move, SquareNode& corner, SquareNode& landing)
{
    const bool kingside = move.to.file == KINGSIDE_KING_FILE;
    corner = {kingside ? KINGSIDE_CORNER_FILE : QUEENSIDE_CORNER_FILE, move.to.rank, nullptr, nullptr};
    landing = {kingside ? KINGSIDE_ROOK_FILE : QUEENSIDE_ROOK_FILE, move.to.rank, nullptr, nullptr};
}

void place_king(PieceCode king, const SquareNode& square)
{
    king_square(king).file = square.file;
    king_square(king).rank = square.rank;
}

// The en-passant victim stands beside `from`, on the destination's file.
std::uint32_t victim_rank(const MoveNode& move)
{
    return move.captured == WHITE_PAWN ? move.to.rank + 1 : move.to.rank - 1;
}

std::int32_t promotion_gain(const MoveNode& move) { return piece_value(move.promotion) - piece_value(move.piece); }

std::int32_t promotion_total_gain(const MoveNode& move) { return std::abs(piece_value(move.promotion)) - PAWN_VALUE; }

void advance_listed_mover(const MoveNode& move)
{
    if (is_king(move.piece)) {
        if (is_castling(move)) {
            SquareNode corner;
            SquareNode landing;
            castling_rook_squares(move, corner, landing);
            square_list_relocate(rook_list(move.piece), corner, landing);
        }
        return;
    }
    SquareList* list = list_of(move.piece);
    if (list == nullptr) {
        return;
    }
    if (is_pawn(move.piece) && move.promotion != EMPTY) {
        square_list_remove(list, move.from);
    } else {
        square_list_relocate(list, move.from, move.to);
    }
}

void retreat_listed_mover(const MoveNode& move)
{
    if (is_king(move.piece)) {
        if (is_castling(move)) {
            SquareNode corner;
            SquareNode landing;
            castling_rook_squares(move, corner, landing);
            square_list_relocate(rook_list(move.piece), landing, corner);
        }
        return;
    }
    if (SquareList* list = list_of(move.piece)) {
        square_list_relocate(list, move.to, move.from);
    }
}

void count_captured(const MoveNode& move)
{
    const PieceCode captured = move.captured;
    eval_state.material_diff_change -= piece_value(captured);
    eval_state.material_total_change -= std::abs(piece_value(captured));
    if (is_pawn(captured)) {
        --pawn_count(captured == WHITE_PAWN);
    }
}

void count_restored(const MoveNode& move)
{
    const PieceCode captured = move.captured;
    eval_state.material_diff_change += piece_value(captured);
    eval_state.material_total_change += std::abs(piece_value(captured));
    if (is_pawn(captured)) {
        ++pawn_count(captured == WHITE_PAWN);
    }
}

void unlist_captured(const MoveNode& move)
{
    SquareList* list = list_of(move.captured);
    if (list == nullptr) {
        return;
    }
    // An en-passant victim can be missing from its list after a set-up position with a
    // bogus en-passant square.
    if (is_pawn(move.captured) && move.en_passant != 0) {
        square_list_remove_if_present(list, move.to.file, victim_rank(move));
    } else {
        square_list_remove(list, move.to);
    }
}

void relist_captured(const MoveNode& move)
{
    SquareList* list = list_of(move.captured);
    if (list == nullptr) {
        return;
    }
    const bool beside = is_pawn(move.captured) && move.en_passant != 0;
    square_list_push(list, move.to.file, beside ? victim_rank(move) : move.to.rank);
}

void count_promotion(const MoveNode& move)
{
    eval_state.material_diff_change += promotion_gain(move);
    eval_state.material_total_change += promotion_total_gain(move);
    const bool white = is_white_piece(move.promotion);
    --pawn_count(white);
    ++promotion_count(white);
}

void uncount_promotion(const MoveNode& move)
{
    eval_state.material_diff_change -= promotion_gain(move);
    eval_state.material_total_change -= promotion_total_gain(move);
    const bool white = is_white_piece(move.promotion);
    ++pawn_count(white);
    --promotion_count(white);
}

void list_promotion(const MoveNode& move)
{
    if (SquareList* list = list_of(move.promotion)) {
        square_list_push(list, move.to.file, move.to.rank);
    }
}

// Puts the pawn entry back on `to`; taking back the mover's step then carries it to `from`.
void unlist_promotion(const MoveNode& move)
{
    if (SquareList* list = list_of(move.promotion)) {
        square_list_remove(list, move.to);
    }
    square_list_push(list_of(is_white_piece(move.promotion) ? WHITE_PAWN : BLACK_PAWN), move.to.file, move.to.rank);
}

// Leaving a home square, or an enemy landing on it, clears its flag; flags only fall here.
void clear_home_flags(const MoveNode& move)
{
    if (move.from.rank == FIRST_RANK) {
        eval_state.white_home[move.from.file] = 0;
    }
    if (move.to.rank == FIRST_RANK && is_black_piece(move.piece)) {
        eval_state.white_home[move.to.file] = 0;
    }
    if (move.from.rank == LAST_RANK) {
        eval_state.black_home[move.from.file] = 0;
    }
    if (move.to.rank == LAST_RANK && is_white_piece(move.piece)) {
        eval_state.black_home[move.to.file] = 0;
    }
}

// After taking a move back, its own squares hold `piece` and `captured` again.
void restore_home_flags(const MoveNode& move)
{
    if (move.from.rank == FIRST_RANK) {
        eval_state.white_home[move.from.file] = move.piece == WHITE_HOME_PIECES[move.from.file] ? 1 : 0;
    }
    if (move.to.rank == FIRST_RANK) {
        eval_state.white_home[move.to.file] = move.captured == WHITE_HOME_PIECES[move.to.file] ? 1 : 0;
    }
    if (move.from.rank == LAST_RANK) {
        eval_state.black_home[move.from.file] = move.piece == BLACK_HOME_PIECES[move.from.file] ? 1 : 0;
    }
    if (move.to.rank == LAST_RANK) {
        eval_state.black_home[move.to.file] = move.captured == BLACK_HOME_PIECES[move.to.file] ? 1 : 0;
    }
}

constexpr CountChanges CHANGED_MATERIAL = 1;  // a capture or a promotion
constexpr CountChanges CHANGED_KING = 2;
constexpr CountChanges CHANGED_CASTLED = 4;
constexpr CountChanges CHANGED_HOME = 8;

// What tracking_do_counts returns for the move, found from the move alone.
CountChanges count_changes(const MoveNode& move)
{
    CountChanges changes = (move.captured | move.promotion) != EMPTY ? CHANGED_MATERIAL : 0;
    if (is_king(move.piece)) {
        changes |= is_castling(move) ? CHANGED_KING | CHANGED_CASTLED : CHANGED_KING;
    }
    return touches_back_ranks(move) ? changes | CHANGED_HOME : changes;
}

}  // namespace

CountChanges tracking_do_counts(const MoveNode& move)
{
    CountChanges changes = 0;
    if ((move.captured | move.promotion) != EMPTY) {
        if (move.captured != EMPTY) {
            count_captured(move);
        }
        if (move.promotion != EMPTY) {
            count_promotion(move);
        }
        changes = CHANGED_MATERIAL;
    }
    if (is_king(move.piece)) {
        place_king(move.piece, move.to);
        changes |= CHANGED_KING;
        if (is_castling(move)) {
            castled_flag(move.piece) = 1;
            changes |= CHANGED_CASTLED;
        }
    }
    if (touches_back_ranks(move)) {
        clear_home_flags(move);
        changes |= CHANGED_HOME;
    }
    return changes;
}

void tracking_undo_counts(const MoveNode& move, CountChanges changes)
{
    if (changes == 0) {
        return;
    }
    if ((changes & CHANGED_MATERIAL) != 0) {
        if (move.promotion != EMPTY) {
            uncount_promotion(move);
        }
        if (move.captured != EMPTY) {
            count_restored(move);
        }
    }
    if ((changes & CHANGED_KING) != 0) {
        place_king(move.piece, move.from);
        if ((changes & CHANGED_CASTLED) != 0) {
            castled_flag(move.piece) = 0;
        }
    }
    if ((changes & CHANGED_HOME) != 0) {
        restore_home_flags(move);
    }
}

// The lists and the counts are separate fields, so either may be brought along first; within
// the lists the steps keep their order (a promotion's entries are swapped before the step back).
void tracking_do_move(const MoveNode& move)
{
    advance_listed_mover(move);
    if (move.captured != EMPTY) {
        unlist_captured(move);
    }
    if (move.promotion != EMPTY) {
        list_promotion(move);
    }
    tracking_do_counts(move);
}

void tracking_undo_move(const MoveNode& move)
{
    if (move.promotion != EMPTY) {
        unlist_promotion(move);
    }
    retreat_listed_mover(move);
    if (move.captured != EMPTY) {
        relist_captured(move);
    }
    tracking_undo_counts(move, count_changes(move));
}
