// The full-width search: fail-hard negamax over heap move lists, legality by the
// king-capture rule, mate and stalemate found lazily, aspiration windows at the root.

#include "engine/search.h"

#include <cstring>
#include <optional>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/evaluate.h"
#include "engine/leaf_cache.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/node_cache.h"
#include "engine/ordering.h"
#include "engine/piece_maps.h"
#include "engine/quiesce.h"
#include "engine/think.h"
#include "engine/tracking.h"

namespace {

// Depths up to this search with the widest window and do not re-arm the previous line.
constexpr std::uint32_t SHALLOW_DEPTH = 4;
constexpr std::int32_t SHALLOW_HALF_WIDTH = 990;
constexpr std::uint32_t BASE_WINDOW_DEPTH = 6;
constexpr std::int32_t BASE_HALF_WIDTH = 80;
constexpr std::int32_t HALF_WIDTH_PER_PLY = 8;
constexpr std::int32_t MAX_HALF_WIDTH = 150;

// What a node knows about its legal moves; settled at its first illegal move.
enum class NodeStatus { unsettled, has_legal_moves, mated, stalemate };

std::int32_t score_without_legal_moves(const Board& board, std::int32_t ply)
{
    return side_to_move_in_check(board) != 0 ? ply - MATE_SCORE : 0;
}

// The node's own list holds every move of the position, only in another order, so it answers
// for the legal moves without generating them again.
NodeStatus settle_status(const Board& board, const MoveNode* list, const PieceMaps& maps)
{
    if (has_legal_move(board, list, maps)) {
        return NodeStatus::has_legal_moves;
    }
    return side_to_move_in_check(board) != 0 ? NodeStatus::mated : NodeStatus::stalemate;
}

// Puts the line's move for this ply first while the line is being followed; following ends
// past the line's end or when the node has no such move.
template <std::uint32_t Room>
void follow_line(MoveList* list, std::uint32_t& follow, const PvLineOf<Room>& line, std::int32_t ply)
{
    if (follow == 0) {
        return;
    }
    if (ply < line.count) {
        follow = pv_move_to_front(list, line, static_cast<std::uint32_t>(ply)) ? 1 : 0;
    } else {
        follow = 0;
    }
}

// line := the move followed by the child's line.
void extend_line(PvLine& line, const MoveNode& move, const PvLine& child)
{
    move_text(move, line.moves[0]);
    for (std::int32_t i = 0; i < child.count; ++i) {
        for (std::uint32_t c = 0; c < PV_MOVE_TEXT; ++c) {
            line.moves[i + 1][c] = child.moves[i][c];
        }
    }
    line.count = child.count + 1;
}

void store_best_move(const MoveNode& move)
{
    MoveNode& best = search_state.best_move;
    best = move;
    best.prev = nullptr;
    best.next = nullptr;
}

// The score of a leaf kept in `slot`, which holds its capture-search value: KING_CAPTURE alone,
// or the value with the evaluation added, whose position terms are worked out on `board` the
// first time they are asked for and kept in the slot.
std::int32_t score_from_slot(LeafSlot& slot, const Board& board, const PieceMaps& maps)
{
    if (slot_value(slot) == KING_CAPTURE) {
        return KING_CAPTURE;
    }
    if (slot.position == POSITION_UNKNOWN) {
        slot.position = position_terms(board, maps);
    }
    return slot_value(slot) + evaluation_with_counts(slot.position, board.side_to_move);
}

// The squares of `king` in `maps` after `move`, one that maps_follow_move allows.
SquareSet king_after_move(const PieceMaps& maps, PieceCode king, const MoveNode& move)
{
    const PieceCode placed = move.promotion != EMPTY ? move.promotion : move.piece;
    const SquareSet to_bit = SquareSet{1} << square_index(move.to.file, move.to.rank);
    const SquareSet from_bit = SquareSet{1} << square_index(move.from.file, move.from.rank);
    return (maps.by_code[king] & ~(from_bit | to_bit)) | (placed == king ? to_bit : 0);
}

// One side of a window moved by `shift`, an open side staying open.
std::int32_t shifted_bound(std::int32_t bound, std::int32_t shift)
{
    return bound <= -INFINITE_SCORE || bound >= INFINITE_SCORE ? bound : bound - shift;
}

bool is_full(const LeafWindow& window) { return window.low <= -INFINITE_SCORE && window.high >= INFINITE_SCORE; }

// The capture-search window of a leaf whose evaluation is `evaluation`, for a score window.
LeafWindow search_window(const LeafWindow& window, std::int32_t evaluation)
{
    return {shifted_bound(window.low, evaluation), shifted_bound(window.high, evaluation)};
}

// True when the bound kept in `slot` answers for the capture-search window `searched`: a value
// at most one at or below its bottom, or at least one at or above its top.
bool bound_answers(const LeafSlot& slot, const LeafWindow& searched)
{
    const LeafBound bound = slot_bound(slot);
    return (bound == LeafBound::at_most && slot_value(slot) <= searched.low) ||
           (bound == LeafBound::at_least && slot_value(slot) >= searched.high);
}

// The score of the leaf whose side to move is `side` kept in `slot`, which holds the leaf, when
// the slot answers for `window` without the leaf's board: its exact value or a bound the window
// lies beyond, with the position terms kept; else nothing.
std::optional<std::int32_t> kept_score(const LeafSlot& slot, std::uint32_t side, const LeafWindow& window)
{
    const bool exact = slot_bound(slot) == LeafBound::exact;
    if (exact && slot_value(slot) == KING_CAPTURE) {
        return KING_CAPTURE;
    }
    if (slot.position == POSITION_UNKNOWN) {
        return std::nullopt;
    }
    const std::int32_t evaluation = evaluation_with_counts(slot.position, side);
    if (exact || bound_answers(slot, search_window(window, evaluation))) {
        return slot_value(slot) + evaluation;
    }
    return std::nullopt;
}

// The score of the leaf `board` within `window`, from `slot`, which holds the leaf's values
// when `held` (values that kept_score found not to answer) and else takes them with the leaf's
// `key`. A window that is not open on both sides has the evaluation worked out first and the
// capture search run within the window less the evaluation; the slot keeps what it gives and the
// bound the window gives it.
std::int32_t score_in_slot(Board& board, const PieceMaps& maps, LeafSlot& slot, const LeafKey& key, bool held,
                           const LeafWindow& window, bool after_king_move)
{
    const bool exact = held && slot_bound(slot) == LeafBound::exact;
    const std::int32_t kept_position = held ? slot.position : POSITION_UNKNOWN;
    if (exact || is_full(window)) {
        if (!exact) {
            slot = {key, leaf_value_word(search_leaf(board, maps), LeafBound::exact), kept_position};
        }
        return score_from_slot(slot, board, maps);
    }
    // A leaf that can take the king is that alone, and needs no evaluation: a king's move onto
    // an attacked square, the commonest way to such a leaf, is looked for before evaluating.
    const PieceCode own_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
    if (after_king_move && side_reaches(maps, own_king, maps.by_code[other_king(own_king)])) {
        slot = {key, leaf_value_word(KING_CAPTURE, LeafBound::exact), POSITION_UNKNOWN};
        return KING_CAPTURE;
    }
    const std::int32_t position = kept_position != POSITION_UNKNOWN ? kept_position : position_terms(board, maps);
    const std::int32_t evaluation = evaluation_with_counts(position, board.side_to_move);
    const LeafWindow searched = search_window(window, evaluation);
    const std::int32_t value = search_leaf_within(board, maps, searched);
    if (value == KING_CAPTURE) {
        slot = {key, leaf_value_word(KING_CAPTURE, LeafBound::exact), POSITION_UNKNOWN};
        return KING_CAPTURE;
    }
    const LeafBound bound = value <= searched.low    ? LeafBound::at_most
                            : value >= searched.high ? LeafBound::at_least
                                                     : LeafBound::exact;
    slot = {key, leaf_value_word(value, bound), position};
    return value + evaluation;
}

// A leaf's score within `window`: the capture search's value with the evaluation added, or
// KING_CAPTURE.
std::int32_t leaf_score(Board& board, const PieceMaps& maps, const LeafWindow& window, bool after_king_move)
{
    LeafKey key;
    if (!make_leaf_key(board, maps, key)) {
        const std::int32_t v = search_leaf(board, maps);
        return v == KING_CAPTURE ? v : v + evaluate_position(board, maps);
    }
    LeafSlot& slot = leaf_slot(key);
    const bool held = slot_holds(slot, key);
    if (held) {
        if (const std::optional<std::int32_t> kept = kept_score(slot, board.side_to_move, window)) {
            return *kept;
        }
    }
    return score_in_slot(board, maps, slot, key, held, window, after_king_move);
}

// The score of the leaf `move` leads to, played on a copy of `board`, whose square sets are `maps`.
std::int32_t leaf_score_on_copy(const Board& board, const PieceMaps& maps, const MoveNode& move,
                                const LeafWindow& window)
{
    Board* child = make_move_copy(board, move);
    PieceMaps child_maps = maps;
    play_on_maps(child_maps, board, move, *child);
    const std::int32_t score = leaf_score(*child, child_maps, window, is_king(move.piece));
    release_board(child);
    return score;
}

// A move tracked in the evaluation state from the first time it is asked for until it goes out
// of scope.
class TrackedMove {
public:
    explicit TrackedMove(const MoveNode& move) : move_(move) {}
    ~TrackedMove()
    {
        if (tracked_) {
            tracking_undo_counts(move_, changes_);
        }
    }
    TrackedMove(const TrackedMove&) = delete;
    TrackedMove& operator=(const TrackedMove&) = delete;

    void track()
    {
        if (!tracked_) {
            changes_ = tracking_do_counts(move_);
            tracked_ = true;
        }
    }

private:
    const MoveNode& move_;
    CountChanges changes_ = 0;
    bool tracked_ = false;
};

// The score of the leaf `move` leads to from `board`, whose square sets are `maps` and whose key
// parts are `node`. A leaf's key follows from the move for most moves, so a leaf whose slot
// holds both its values is scored without a board or square sets of its own, and where the
// state part of its key is the node's, without tracking the move in the state either: the
// score read from the slot needs neither. Any other leaf is played on a copy with the move
// tracked.
std::int32_t child_leaf_score(const Board& board, const PieceMaps& maps, const LeafKeyParts& node, const MoveNode& move,
                              const LeafWindow& window)
{
    TrackedMove tracked(move);
    BoardKey board_key;
    if (!node.board_kept || !board_key_after_move(node.board, board, move, board_key)) {
        tracked.track();
        return leaf_score_on_copy(board, maps, move, window);
    }
    StateKey state = node.state;
    if (!node.state_kept || !keeps_state_key(maps, move)) {
        tracked.track();
        if (!make_state_key(king_after_move(maps, WHITE_KING, move), king_after_move(maps, BLACK_KING, move), state)) {
            return leaf_score_on_copy(board, maps, move, window);
        }
    }
    LeafKey key;
    const LeafLookup found = look_up_leaf(board_key, state, key);
    const std::uint32_t side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    if (found.held) {
        if (const std::optional<std::int32_t> kept = kept_score(*found.slot, side_to_move, window)) {
            return *kept;
        }
    }
    tracked.track();
    Board* child = make_move_copy(board, move);
    PieceMaps child_maps = maps;
    play_plain_move_on_maps(child_maps, board, move);
    const std::int32_t score =
        score_in_slot(*child, child_maps, *found.slot, key, found.held, window, is_king(move.piece));
    release_board(child);
    return score;
}

}  // namespace

std::int32_t aspiration_half_width(std::uint32_t depth)
{
    if (depth <= SHALLOW_DEPTH) {
        return SHALLOW_HALF_WIDTH;
    }
    const std::int32_t beyond = depth > BASE_WINDOW_DEPTH ? static_cast<std::int32_t>(depth - BASE_WINDOW_DEPTH) : 0;
    const std::int32_t w = beyond * HALF_WIDTH_PER_PLY + BASE_HALF_WIDTH;
    return w < MAX_HALF_WIDTH ? w : MAX_HALF_WIDTH;
}

std::int32_t aspiration_search(Board& board, std::int32_t guess, std::uint32_t depth)
{
    search_state.root_depth = depth;
    auto root_search = [&board, depth](std::int32_t low, std::int32_t high) {
        if (depth > SHALLOW_DEPTH) {
            search_state.follow_previous_pv = 1;
        }
        if (search_state.prediction_hit != 0) {
            search_state.follow_predicted_pv = 1;
        }
        return alpha_beta(board, low, high, static_cast<std::uint16_t>(depth), search_state.current_pv);
    };
    return run_aspiration_windows(guess, aspiration_half_width(depth), root_search);
}

namespace {

// What a node one ply above the leaves hands its moves: its leaves' key parts.
std::int32_t search_moves(Board& board, const PieceMaps& maps, MoveList list, const MoveTargets& targets,
                          KillerList& killers, std::int32_t alpha, std::int32_t beta, std::uint16_t depth,
                          std::int32_t ply, PvLine& line, LeafKeyParts& leaf_parts);

// A node's own moves, generated and ordered (killers first, then the gains, then the line being
// followed), searched; `targets` tells what the generation gathered and `leaf_parts` are the
// node's leaves' key parts one ply above the leaves.
std::int32_t search_generated(Board& board, const PieceMaps& maps, KillerList& killers, std::int32_t alpha,
                              std::int32_t beta, std::uint16_t depth, std::int32_t ply, PvLine& line,
                              MoveTargets& targets, LeafKeyParts& leaf_parts)
{
    const PieceCode own_king = board.side_to_move == SIDE_WHITE ? WHITE_KING : BLACK_KING;
    const std::uint64_t own = in_scan_order(side_squares(maps, own_king));
    MoveList list = generate_mapped_moves(board, own, targets);
    count_target_set(board.side_to_move, targets);
    if (list == nullptr) {
        return score_without_legal_moves(board, ply);
    }
    killers_to_front(&list, killers, board, targets.squares);
    // A list without captures and promotions has no move for the gain order to pull forward.
    if (targets.gains) {
        order_moves_by_gain(&list);
        if (captures_king(*list)) {
            free_generated_list(&list, targets);
            return KING_CAPTURE;
        }
    }
    follow_line(&list, search_state.follow_predicted_pv, search_state.predicted_pv, ply);
    follow_line(&list, search_state.follow_previous_pv, search_state.previous_pv, ply);
    return search_moves(board, maps, list, targets, killers, alpha, beta, depth, ply, line, leaf_parts);
}

// A node one ply above the leaves keeps its result where nothing it does reaches past what it
// returns: below the plies whose nodes remember killers, while no line is being followed (that
// turns the following off), and in the phases whose evaluation reads no home flags (taking a
// move back sets those from the pieces, so a node's moves can leave them changed). The mating
// phase, whose nodes are seldom met again, keeps none.
bool node_results_kept(std::int32_t ply)
{
    const GamePhase phase = search_state.game_phase;
    return ply > static_cast<std::int32_t>(KILLER_MAX_PLY) && search_state.follow_predicted_pv == 0 &&
           search_state.follow_previous_pv == 0 && (phase == PHASE_ENDGAME || phase == PHASE_LATE_ENDGAME);
}

// search_generated for a node one ply above the leaves, whose result is kept by its key: a node
// met again gives the counts its generation gave, and returns the value, the line and the node
// count it gave before, without generating its moves.
std::int32_t search_kept_node(Board& board, const PieceMaps& maps, KillerList& killers, std::int32_t alpha,
                              std::int32_t beta, std::int32_t ply, PvLine& line)
{
    LeafKeyParts leaf_parts = leaf_key_parts(board, maps);
    MoveTargets targets;
    LeafKey position;
    NodeKey key;
    if (!leaf_parts.state_kept) {
        return search_generated(board, maps, killers, alpha, beta, 1, ply, line, targets, leaf_parts);
    }
    join_leaf_key(leaf_parts.board, leaf_parts.state, position);
    if (!make_node_key(position, killers, board.side_to_move, alpha, beta, ply, key)) {
        return search_generated(board, maps, killers, alpha, beta, 1, ply, line, targets, leaf_parts);
    }
    NodeSlot& slot = node_slot(key);
    if (node_slot_holds(slot, key)) {
        const NodeResult& kept = slot.result;
        count_target_set(board.side_to_move, kept.targets);
        search_state.node_count += kept.nodes;
        line.count = kept.line_count;
        std::memcpy(line.moves[0], kept.move, PV_MOVE_TEXT);
        return kept.value;
    }
    const std::uint64_t nodes_before = search_state.node_count;
    const std::int32_t value = search_generated(board, maps, killers, alpha, beta, 1, ply, line, targets, leaf_parts);
    // One ply above the leaves a line is empty or one move.
    if (line.count <= 1) {
        NodeResult result{value, static_cast<std::uint32_t>(search_state.node_count - nodes_before), line.count, {},
                          targets};
        std::memcpy(result.move, line.moves[0], PV_MOVE_TEXT);
        slot = {key, result};
    }
    return value;
}

// A node above depth 0 of the full-width search; `maps` are the square sets of its board.
std::int32_t search_node(Board& board, const PieceMaps& maps, std::int32_t alpha, std::int32_t beta,
                         std::uint16_t depth, PvLine& line)
{
    line.count = 0;
    const std::int32_t ply = static_cast<std::int32_t>(search_state.root_depth) - depth;
    KillerList& killers = killers_for(board.side_to_move);
    if (depth == 1 && node_results_kept(ply)) {
        return search_kept_node(board, maps, killers, alpha, beta, ply, line);
    }
    MoveTargets targets;
    // The leaves' keys start from this node's.
    LeafKeyParts leaf_parts = depth == 1 ? leaf_key_parts(board, maps) : LeafKeyParts{};
    return search_generated(board, maps, killers, alpha, beta, depth, ply, line, targets, leaf_parts);
}

// The moves of `list`, the ordered moves of the node `board` (whose square sets are `maps`),
// searched in turn; frees the list.
std::int32_t search_moves(Board& board, const PieceMaps& maps, MoveList list, const MoveTargets& targets,
                          KillerList& killers, std::int32_t alpha, std::int32_t beta, std::uint16_t depth,
                          std::int32_t ply, PvLine& line, LeafKeyParts& leaf_parts)
{
    const bool at_root = ply == 0;
    std::int32_t best = -INFINITE_SCORE;
    const MoveNode* best_node = list;
    NodeStatus status = NodeStatus::unsettled;
    PvLine child_line;

    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (at_root && move != list) {
            search_state.follow_predicted_pv = 0;
            search_state.follow_previous_pv = 0;
        }
        std::int32_t v = 0;
        if (depth == 1) {
            child_line.count = 0;
            // Below the plies that remember killers only a value that raises the best or cuts
            // off matters, and only one that raises the best need be exact.
            const LeafWindow window =
                ply > static_cast<std::int32_t>(KILLER_MAX_PLY) ? LeafWindow{-beta, -best} : FULL_WINDOW;
            v = -child_leaf_score(board, maps, leaf_parts, *move, window);
            key_parts_after_move_taken_back(leaf_parts, maps, *move);
        } else {
            const CountChanges changes = tracking_do_counts(*move);
            Board* child = make_move_copy(board, *move);
            PieceMaps child_maps = maps;
            play_on_maps(child_maps, board, *move, *child);
            v = -search_node(*child, child_maps, -beta, -alpha, static_cast<std::uint16_t>(depth - 1), child_line);
            release_board(child);
            tracking_undo_counts(*move, changes);
        }
        if (v == -KING_CAPTURE) {
            if (status == NodeStatus::unsettled) {
                status = settle_status(board, list, maps);
            }
            if (status == NodeStatus::has_legal_moves) {
                v = -MATE_SCORE;
            }
        } else {
            // No king could be taken after this move, so it is legal: the node needs no test.
            status = NodeStatus::has_legal_moves;
        }

        if (status == NodeStatus::mated || status == NodeStatus::stalemate) {
            free_generated_list(&list, targets);
            return status == NodeStatus::mated ? ply - MATE_SCORE : 0;
        }
        const bool raised = v > best;
        if (raised) {
            best = v;
            best_node = move;
            if (v >= beta) {
                if (at_root) {
                    store_best_move(*move);
                }
                if (ply <= static_cast<std::int32_t>(KILLER_MAX_PLY)) {
                    remember_killer(*move, killers);
                }
                free_generated_list(&list, targets);
                return beta;
            }
            if (v > alpha) {
                alpha = v;
            }
            extend_line(line, *move, child_line);
        }
        ++search_state.node_count;
        if (at_root && raised) {
            print_post_line(v);
        }
    }

    if (at_root) {
        store_best_move(*best_node);
    }
    if (ply <= static_cast<std::int32_t>(KILLER_MAX_PLY)) {
        remember_killer(*best_node, killers);
    }
    free_generated_list(&list, targets);
    return alpha;
}

}  // namespace

std::int32_t alpha_beta(Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth, PvLine& line)
{
    line.count = 0;
    if (depth == 0) {
        return leaf_score(board, piece_maps(board), FULL_WINDOW, false);
    }
    return search_node(board, piece_maps(board), alpha, beta, depth, line);
}
