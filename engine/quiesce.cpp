// The capture search: a material-only look at the captures and promotions below a leaf.
// It keeps only the four material counters of the evaluation state in step with its moves,
// and restores them, the leaf's board and the heap before it returns.

#include "engine/quiesce.h"

#include "engine/edition.h"
#include "engine/engine_state.h"
#include "engine/leaf_cache.h"
#include "engine/ordering.h"
#include "engine/piece_maps.h"
#include "engine/quiet_moves.h"
#include "engine/search_types.h"

namespace {

// The side ahead gains more as material leaves the board; 30000 / T scaled by P / (P + 1)
// rewards keeping pawns to convert with.
constexpr std::int32_t TRADE_DOWN_WEIGHT = 200;
constexpr std::int32_t PAWN_KEEPING_WEIGHT = 30000;

// The four material counters of the evaluation state, or a change to them.
struct MaterialCounts {
    std::int32_t diff;
    std::int32_t total;
    std::int32_t white_pawns;
    std::int32_t black_pawns;
};

MaterialCounts counts_now()
{
    return {eval_state.material_diff_change, eval_state.material_total_change, eval_state.white_pawns,
            eval_state.black_pawns};
}

// Material from `side`'s view with the counters at `counts`, with the bonuses of the side
// that is ahead.
std::int32_t material_for_side(const MaterialCounts& counts, std::uint32_t side)
{
    std::int32_t m = eval_state.root_material_diff + counts.diff;
    const std::int32_t total = eval_state.root_material_total + counts.total;
    if (m > 0) {
        const std::int32_t pawns = counts.white_pawns;
        const std::int32_t trade_down = TRADE_DOWN_WEIGHT * m / total;
        const std::int32_t pawn_term = PAWN_KEEPING_WEIGHT * pawns / (pawns * total + total);
        m = m + trade_down + pawn_term;
    } else if (m < 0) {
        const std::int32_t pawns = counts.black_pawns;
        const std::int32_t trade_down = TRADE_DOWN_WEIGHT * m / total;
        const std::int32_t pawn_term = PAWN_KEEPING_WEIGHT * pawns / (pawns * total + total);
        m = m + trade_down - pawn_term;
    }
    return side == SIDE_BLACK ? -m : m;
}

constexpr std::int32_t magnitude(std::int32_t value) { return value < 0 ? -value : value; }

bool captures_or_promotes(const MoveNode& move) { return move.captured != EMPTY || move.promotion != EMPTY; }

constexpr std::int32_t SIGNED_VALUES[BLACK_PAWN + 1] = {0,           KING_VALUE,    QUEEN_VALUE,   ROOK_VALUE,
                                                        BISHOP_VALUE, KNIGHT_VALUE, PAWN_VALUE,   -KING_VALUE,
                                                        -QUEEN_VALUE, -ROOK_VALUE,  -BISHOP_VALUE, -KNIGHT_VALUE,
                                                        -PAWN_VALUE};

// piece_value without a call: the capture search asks it for every move it looks at.
std::int32_t value_of(PieceCode code) { return code <= BLACK_PAWN ? SIGNED_VALUES[code] : 0; }

// What `move` changes in the counters: the captured piece leaves, a promoted pawn becomes its
// piece. The sums do not depend on the order the two are taken in.
MaterialCounts material_change(const MoveNode& move)
{
    const std::int32_t taken = value_of(move.captured);
    MaterialCounts change{-taken, -magnitude(taken), move.captured == WHITE_PAWN ? -1 : 0,
                          move.captured == BLACK_PAWN ? -1 : 0};
    if (move.promotion != EMPTY) {
        const std::int32_t promoted = value_of(move.promotion);
        change.diff += promoted - value_of(move.piece);
        change.total += magnitude(promoted) - PAWN_VALUE;
        change.white_pawns -= move.piece == WHITE_PAWN ? 1 : 0;
        change.black_pawns -= move.piece == BLACK_PAWN ? 1 : 0;
    }
    return change;
}

MaterialCounts plus(const MaterialCounts& a, const MaterialCounts& b)
{
    return {a.diff + b.diff, a.total + b.total, a.white_pawns + b.white_pawns, a.black_pawns + b.black_pawns};
}

void set_counts(const MaterialCounts& counts)
{
    eval_state.material_diff_change = counts.diff;
    eval_state.material_total_change = counts.total;
    eval_state.white_pawns = counts.white_pawns;
    eval_state.black_pawns = counts.black_pawns;
}

std::int32_t search_captures(const Board& board, const PieceMaps& maps, MoveList list, std::int32_t alpha,
                             std::int32_t beta, std::uint16_t depth, std::int32_t standing);

// A pawn's step of two ranks: the one move after which the mover's opponent may hold an en
// passant capture in its list.
bool double_step(const MoveNode& move)
{
    const std::uint32_t from = square_index(move.from.file, move.from.rank);
    const std::uint32_t to = square_index(move.to.file, move.to.rank);
    return ((to - from + 2) & ~4U) == 0 && (move.piece == WHITE_PAWN || move.piece == BLACK_PAWN);
}

// The value of a node from its capture list `list` (which it takes over), from the node's view:
// the king capture when the list has one, its own material when the list is empty; else
// `searched()`, which searches the list. Only the last needs the node's board.
template <typename Searched>
std::int32_t value_of_list(MoveList list, std::int32_t standing, Searched searched)
{
    if (list == nullptr) {
        return standing;
    }
    if (captures_king(*list)) {
        free_move_list(&list);
        return QSEARCH_KING_CAPTURE;
    }
    return searched(list);
}

// Searches the position after `move` with the given window (already from the child's view)
// and returns the value from the mover's view. A child that stands pat (at depth 0, or with
// its material at or above its beta) is worth its material alone, which needs no board of its
// own; nor does one whose capture list is empty or holds a king capture, and that list comes
// from the square sets, changed from `maps` (the sets of `board`), before the board. Any other
// plays the move on a copy and searches that.
std::int32_t search_child(const Board& board, const PieceMaps& maps, const MoveNode& move, std::int32_t child_alpha,
                          std::int32_t child_beta, std::uint16_t child_depth)
{
    // The child's material is known before the counters change, so a child that stands pat
    // leaves them untouched.
    const MaterialCounts before = counts_now();
    const MaterialCounts after = plus(before, material_change(move));
    const std::int32_t standing = material_for_side(after, board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE);
    if (child_depth == 0 || standing >= child_beta) {
        return -standing;
    }
    PieceMaps child_maps = maps;
    Board* child = nullptr;
    MoveList list = nullptr;
    if (!double_step(move) && play_on_maps_by_squares(child_maps, board, move)) {
        list = edition_generate_captures_after(board, move, child_maps, child);
    } else {
        child = edition_make_move_copy(board, move);
        child_maps = piece_maps(*child);
        list = edition_generate_captures(*child, child_maps);
    }
    const std::int32_t value = value_of_list(list, standing, [&](MoveList searched) {
        if (child == nullptr) {
            child = edition_make_move_copy(board, move);
        }
        set_counts(after);
        const std::int32_t found =
            search_captures(*child, child_maps, searched, child_alpha, child_beta, child_depth, standing);
        set_counts(before);
        return found;
    });
    release_board(child);
    return -value;
}

// The captures of a node that did not stand pat, from its own material `standing`: its capture
// list `list` (which it takes over), holding no king capture.
std::int32_t search_captures(const Board& board, const PieceMaps& maps, MoveList list, std::int32_t alpha,
                             std::int32_t beta, std::uint16_t depth, std::int32_t standing)
{
    std::int32_t best = standing;
    const std::uint16_t child_depth = static_cast<std::uint16_t>(depth - 1);
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const std::int32_t floor = alpha > best ? alpha : best;
        const std::int32_t value = search_child(board, maps, *move, -beta, -floor, child_depth);
        if (value > best) {
            best = value;
            if (best >= beta) {
                break;
            }
        }
    }
    free_move_list(&list);
    return best;
}

// True when `side` has an en-passant capture: a pawn of its own on its fifth rank beside the
// file of the pawn that just made a double step. The capture generation leaves these out
// (their destination is empty), so the threat test looks for them here.
bool en_passant_available(const Board& board, std::uint32_t side)
{
    if (board.ep_possible == 0) {
        return false;
    }
    const bool white = side == SIDE_WHITE;
    const PieceCode pawn = white ? WHITE_PAWN : BLACK_PAWN;
    const std::uint32_t rank = white ? 4 : 3;
    for (std::uint32_t file = 0; file < 8; ++file) {
        if (board.squares[square_index(file, rank)] != pawn) {
            continue;
        }
        if (en_passant_landing_file(board, file) != EP_NONE) {
            return true;
        }
    }
    return false;
}

// A capture that also promotes: its gain matches no bucket of the gain ordering, so it is
// the one kind of capture that can stand behind a quiet move in the ordered list.
bool holds_capturing_promotion(const MoveNode* list)
{
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (move->captured != EMPTY && move->promotion != EMPTY) {
            return true;
        }
    }
    return false;
}

// The leaf through every move, gain-ordered: all of them when a capture is threatened, else
// the leading captures and promotions from the stand-pat value.
std::int32_t best_through_ordered_moves(Board& board, const PieceMaps& maps, bool threatened)
{
    MoveList list = edition_generate_moves(board);
    order_moves_by_gain(&list);
    if (list != nullptr && captures_king(*list)) {
        free_move_list(&list);
        return KING_CAPTURE;
    }
    std::int32_t best = -INFINITE_SCORE;
    if (!threatened) {
        keep_leading_captures(&list);
        best = material_score(board);
    }
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        const std::int32_t value = search_child(board, maps, *move, -INFINITE_SCORE, -best, QUIESCE_DEPTH);
        if (value > best) {
            best = value;
        }
    }
    free_move_list(&list);
    return best;
}

// The leaf from its capture list (which it takes over), starting from `floor`, within
// `window`. Without an en-passant capture or a capturing promotion, the leading captures and
// promotions of the gain-ordered list are exactly the moves of the capture list, and the leaf's
// value is the best of their exact values, whatever order they are tried in.
std::int32_t best_through_captures(const Board& board, const PieceMaps& maps, MoveList captures,
                                   std::int32_t floor, const LeafWindow& window)
{
    if (captures != nullptr && captures_king(*captures)) {
        free_move_list(&captures);
        return KING_CAPTURE;
    }
    std::int32_t best = floor;
    for (const MoveNode* move = captures; move != nullptr && best < window.high; move = move->next) {
        const std::int32_t low = window.low > best ? window.low : best;
        const std::int32_t value = search_child(board, maps, *move, -window.high, -low, QUIESCE_DEPTH);
        if (value > best) {
            best = value;
        }
    }
    free_move_list(&captures);
    return best;
}

// Searches the quiet moves of `moves` before `stop` (captures and promotions are passed over),
// raising `best`, within `window`; the move that brings it to `standing`, or null. It stops
// once the best reaches `standing` or the window's top.
const MoveNode* search_quiet_moves(const Board& board, const PieceMaps& maps, const MoveNode* moves,
                                   const MoveNode* stop, std::int32_t& best, std::int32_t standing,
                                   const LeafWindow& window)
{
    for (const MoveNode* move = moves; move != stop && best < window.high; move = move->next) {
        if (captures_or_promotes(*move)) {
            continue;
        }
        const std::int32_t low = window.low > best ? window.low : best;
        const std::int32_t value = search_child(board, maps, *move, -window.high, -low, QUIESCE_DEPTH);
        if (value > best) {
            best = value;
            if (best >= standing) {
                return move;
            }
        }
    }
    return nullptr;
}

// The quiet moves of the side to move, piece by piece, each piece's moves searched as soon as
// they are on `quiet`; generation stops once `best` reaches `standing` or the window's top. The
// hinted move, when this position has it, goes first.
void search_piece_quiet_moves(const Board& board, const PieceMaps& maps, MoveList& quiet, std::int32_t& best,
                              std::int32_t standing, QuietHint& hint, const LeafWindow& window)
{
    const PieceCode own_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
    SquareSet hinted = 0;
    const PieceCode hinted_piece = board.squares[hint.from];
    if (is_side_piece(hinted_piece, own_king)) {
        hinted = quiet_targets(maps, hinted_piece, hint.from) & (SquareSet{1} << hint.to);
        push_quiet_moves(quiet, board, hinted_piece, hint.from, hinted);
        if (search_quiet_moves(board, maps, quiet, nullptr, best, standing, window) != nullptr) {
            return;
        }
    }
    for (PieceCode piece = own_king; piece < own_king + 6 && best < window.high; ++piece) {
        for (SquareSet pieces = maps.by_code[piece]; pieces != 0 && best < window.high;) {
            const std::uint32_t from = pop_square(pieces);
            const MoveNode* const searched = quiet;
            const SquareSet skipped = from == hint.from ? hinted : 0;
            push_quiet_moves(quiet, board, piece, from, quiet_targets(maps, piece, from) & ~skipped);
            if (piece == own_king) {
                push_castling_moves(quiet, board, piece, from);
            }
            const MoveNode* const holding = search_quiet_moves(board, maps, quiet, searched, best, standing, window);
            if (holding != nullptr) {
                hint.from = square_index(holding->from.file, holding->from.rank);
                hint.to = square_index(holding->to.file, holding->to.rank);
                return;
            }
        }
    }
}

// A threatened leaf without en passant: the value of every move, taken as the captures and
// promotions first and the quiet moves only while the best stays below the leaf's own
// material. A quiet move leaves the material as it is, so its child stands pat at exactly
// that value and no quiet move can be worth more; and as every child is searched with the
// window open below the best so far, the best reached is the greatest of the quiet moves'
// exact values in whatever order they come. So the quiet moves come from the square sets a
// piece at a time, and those of the pieces not reached once the best is the material are
// never generated.
std::int32_t best_when_threatened(const Board& board, const PieceMaps& maps, const LeafWindow& window)
{
    std::int32_t best =
        best_through_captures(board, maps, edition_generate_captures(board, maps), -INFINITE_SCORE, window);
    const std::int32_t standing = material_score(board);
    if (best == KING_CAPTURE || best >= standing || best >= window.high) {
        return best;
    }
    // No quiet move is worth more than the material: at or below the window's bottom, that
    // bounds them all.
    if (standing <= window.low) {
        return standing;
    }
    MoveList quiet = nullptr;
    search_piece_quiet_moves(board, maps, quiet, best, standing, quiet_hint, window);
    free_move_list(&quiet);
    return best;
}

}  // namespace

// Material from the side to move's view, with the bonuses of the side that is ahead.
std::int32_t material_score(const Board& board) { return material_for_side(counts_now(), board.side_to_move); }

void material_do_move(const MoveNode& move) { set_counts(plus(counts_now(), material_change(move))); }

void material_undo_move(const MoveNode& move)
{
    const MaterialCounts change = material_change(move);
    set_counts(plus(counts_now(), {-change.diff, -change.total, -change.white_pawns, -change.black_pawns}));
}

// Fail-soft negamax over the captures and last-rank pawn moves; at depth 0 only the material
// value is taken. A node's value does not depend on the order its moves are tried in, only
// how soon a cut comes: they are tried in the capture list's order, the most valuable victim
// first.
std::int32_t quiesce_captures(const Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth)
{
    const std::int32_t standing = material_score(board);
    if (depth == 0 || standing >= beta) {
        return standing;
    }
    const PieceMaps maps = piece_maps(board);
    return value_of_list(edition_generate_captures(board, maps), standing, [&](MoveList list) {
        return search_captures(board, maps, list, alpha, beta, depth, standing);
    });
}

// The value of a leaf: KING_CAPTURE when its side to move can take the enemy king; else the
// best material reached through all moves when a capture is threatened, or through the
// leading captures and promotions from the stand-pat value when none is. A leaf met before
// with the same counters and phase takes the value kept for it then.
std::int32_t quiesce_leaf(Board& board) { return quiesce_leaf(board, piece_maps(board)); }

std::int32_t search_leaf(Board& board, const PieceMaps& maps) { return search_leaf_within(board, maps, FULL_WINDOW); }

std::int32_t search_leaf_within(Board& board, const PieceMaps& maps, const LeafWindow& window)
{
    const bool threatened = opponent_threatens_capture(board, maps);
    if (threatened && board.ep_possible == 0) {
        return best_when_threatened(board, maps, window);
    }
    if (!threatened && board.ep_possible == 0) {
        // Unthreatened, the leaf is worth at least its material: at or above the window's top
        // that is all the caller needs, unless the enemy king can be taken.
        const std::int32_t standing = material_score(board);
        const PieceCode own_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
        if (standing >= window.high && !side_reaches(maps, own_king, maps.by_code[other_king(own_king)])) {
            return standing;
        }
        MoveList captures = edition_generate_captures(board, maps);
        if (!holds_capturing_promotion(captures)) {
            return best_through_captures(board, maps, captures, standing, window);
        }
        free_move_list(&captures);
    }
    return best_through_ordered_moves(board, maps, threatened);
}

LeafSlot* kept_leaf(Board& board, const PieceMaps& maps)
{
    LeafKey key;
    if (!make_leaf_key(board, maps, key)) {
        return nullptr;
    }
    LeafSlot& slot = leaf_slot(key);
    if (!slot_holds(slot, key)) {
        slot = {key, leaf_value_word(search_leaf(board, maps), LeafBound::exact), POSITION_UNKNOWN};
    } else if (slot_bound(slot) != LeafBound::exact) {
        // A bound needs the search; the position terms stay.
        slot.value_word = leaf_value_word(search_leaf(board, maps), LeafBound::exact);
    }
    return &slot;
}

std::int32_t quiesce_leaf(Board& board, const PieceMaps& maps)
{
    const LeafSlot* const slot = kept_leaf(board, maps);
    return slot != nullptr ? slot_value(*slot) : search_leaf(board, maps);
}

// True when the side not to move could capture anything but a pawn; in the late endgame a
// pawn capture counts too. Only a capture makes a threat, so the test asks whether that side
// reaches a victim at all (the en-passant captures, whose destination is empty, aside)
// instead of listing its moves.
bool opponent_threatens_capture(const Board& board) { return opponent_threatens_capture(board, piece_maps(board)); }

bool opponent_threatens_capture(const Board& board, const PieceMaps& maps)
{
    const bool white = board.side_to_move == SIDE_WHITE;
    const bool pawn_captures_count = search_state.game_phase == PHASE_LATE_ENDGAME;
    if (pawn_captures_count && en_passant_available(board, white ? SIDE_BLACK : SIDE_WHITE)) {
        return true;
    }
    const PieceCode mover_king = white ? WHITE_KING : BLACK_KING;
    SquareSet victims = side_squares(maps, mover_king);
    if (!pawn_captures_count) {
        victims &= ~maps.by_code[white ? WHITE_PAWN : BLACK_PAWN];
    }
    return side_reaches(maps, other_king(mover_king), victims);
}

// Cuts the list at its first move that neither captures nor promotes, freeing that move and
// everything behind it.
void keep_leading_captures(MoveList* list)
{
    if (*list == nullptr) {
        return;
    }
    if (!captures_or_promotes(**list)) {
        free_move_list(list);
        return;
    }
    MoveNode* last_kept = *list;
    while (last_kept->next != nullptr && captures_or_promotes(*last_kept->next)) {
        last_kept = last_kept->next;
    }
    MoveList rest = last_kept->next;
    last_kept->next = nullptr;
    free_move_list(&rest);
}
