/*
 * Chooses the engine's move by searching to depth 2 and then to depth 3. console_think prepares
 * the shared evaluation state, and each aspiration search runs console_alpha_beta from the root,
 * which calls itself through search_child until evaluate_leaf scores depth 0. Generated moves are
 * pseudo-legal: an illegal one shows up when the reply can take the king, signalled by
 * KING_CAPTURE. The chosen move is left in console_state.best_move.
 */
#include "console/console_search.h"

#include "console/console_ordering.h"
#include "console/console_state.h"
#include "console/edition_variants.h"
#include "console/game_end.h"
#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/quiesce.h"
#include "engine/think.h"
#include "engine/tracking.h"

namespace {

// Distance from the root: with root_depth 3, a node at depth 1 is at ply 2. Added to -MATE_SCORE,
// it makes a later mate less bad for the side mated.
std::int32_t ply_of(std::uint16_t depth) { return static_cast<std::int32_t>(console_state.root_depth) - depth; }

// A node whose side to move has no pseudo-legal move at all.
std::int32_t score_without_moves(const Board& board, std::uint16_t depth)
{
    return side_to_move_in_check(board) != 0 ? ply_of(depth) - MATE_SCORE : 0;
}

NodeStatus settle_status(const Board& board)
{
    if (is_checkmate(board)) {
        return NodeStatus::mated;
    }
    return is_stalemate(board) ? NodeStatus::stalemate : NodeStatus::has_legal_moves;
}

}  // namespace

void console_think(Board& board)
{
    prepare_eval_state(board);
    search_state.game_phase = classify_game_phase(board);
    // Evaluated before the capture search, as the core's think does: the two share the
    // evaluation state, so their order is fixed rather than left to the compiler.
    const std::int32_t static_score = console_evaluate_position(board);
    // The same sum as a leaf's score, used as the centre of the first window.
    const std::int32_t guess = static_score + quiesce_leaf(board);
    const std::int32_t shallow = console_aspiration_search(board, guess, 2);
    console_aspiration_search(board, shallow, 3);
    release_eval_state();
}

std::int32_t console_aspiration_search(Board& board, std::int32_t guess, std::uint16_t depth)
{
    // Set before searching, because ply_of and finish_node compare depths with it. A guess of 30
    // at depth 3 then opens with the window -40 to 100.
    console_state.root_depth = depth;
    return console_aspiration_windows(guess, depth, [&board, depth](std::int32_t low, std::int32_t high) {
        return console_alpha_beta(board, low, high, depth);
    });
}

std::int32_t console_alpha_beta(Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth)
{
    if (depth == 0) {
        return evaluate_leaf(board);
    }
    MoveList list = nullptr;
    if (!prepare_node_moves(board, &list)) {
        // A null list means there are no moves; otherwise the first move takes a king and the list
        // is still to be freed.
        if (list == nullptr) {
            return score_without_moves(board, depth);
        }
        free_move_list(&list);
        return KING_CAPTURE;
    }
    std::int32_t best = -INFINITE_SCORE;
    const MoveNode* best_node = list;
    NodeStatus status = NodeStatus::unsettled;
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        // The best score so far raises the lower bound, so later moves get a narrower window.
        const std::int32_t floor = alpha > best ? alpha : best;
        const std::int32_t v = search_child(board, floor, beta, depth, *move, status);
        if (status == NodeStatus::stalemate) {
            free_move_list(&list);
            return 0;
        }
        if (status == NodeStatus::mated) {
            free_move_list(&list);
            return ply_of(depth) - MATE_SCORE;
        }
        if (v > best) {
            best = v;
            best_node = move;
            if (best >= beta) {
                return finish_node(board, depth, best, &list, *move);
            }
        }
    }
    return finish_node(board, depth, best, &list, *best_node);
}

std::int32_t evaluate_leaf(Board& board)
{
    const std::int32_t v = quiesce_leaf(board);
    // KING_CAPTURE passes unchanged, since search_child recognises it by its exact value.
    return v == KING_CAPTURE ? v : v + console_evaluate_position(board);
}

bool prepare_node_moves(const Board& board, MoveList* list)
{
    *list = console_generate_moves(board);
    map_move_targets(board, *list);
    if (*list == nullptr) {
        return false;
    }
    order_moves(board, list);
    // Looks at the first move only, so it depends on order_moves having put a king capture there.
    return !captures_king(**list);
}

std::int32_t search_child(const Board& board, std::int32_t alpha, std::int32_t beta, std::uint16_t depth,
                          const MoveNode& move, NodeStatus& status)
{
    Board* child = console_make_move_copy(board, move);
    tracking_do_move(move);
    std::int32_t v = -console_alpha_beta(*child, -beta, -alpha, static_cast<std::uint16_t>(depth - 1));
    // The opponent can take the king, so this move was illegal. If the side has other, legal
    // moves, it gets the score of a lost game; if it has none, v means nothing and the caller must
    // look at status first.
    if (v == -KING_CAPTURE) {
        if (status == NodeStatus::unsettled) {
            status = settle_status(board);
        }
        if (status == NodeStatus::has_legal_moves) {
            v = -MATE_SCORE;
        }
    }
    tracking_undo_move(move);
    release_board(child);
    return v;
}

std::int32_t finish_node(const Board& board, std::uint16_t depth, std::int32_t score, MoveList* list,
                         const MoveNode& move)
{
    if (depth == console_state.root_depth) {
        // Copied before the list is freed, as move refers to a node in it; the links are cleared
        // because the nodes they point to go too.
        console_state.best_move = move;
        console_state.best_move.prev = nullptr;
        console_state.best_move.next = nullptr;
    }
    // Reached after a full scan as well as after a cutoff, so either way the node's move becomes a
    // killer.
    if (ply_of(depth) <= static_cast<std::int32_t>(KILLER_MAX_PLY)) {
        console_remember_killer(move, killers_for(board.side_to_move));
    }
    free_move_list(list);
    return score;
}
