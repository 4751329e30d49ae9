/*
 * Keeps a doubly linked move record whose head and tail are either both null or both set, and
 * tests for repetition by replaying its moves on a copy of the snapshot.
 */
#include "engine/game_history.h"

MoveNode* append_to_history(GameHistory& history, const MoveNode& move)
{
    MoveNode* node = copy_move_node(move);
    node->prev = history.history_tail;
    if (history.history_tail != nullptr) {
        history.history_tail->next = node;
    } else {
        history.history_head = node;
    }
    history.history_tail = node;
    return node;
}

void release_history(GameHistory& history)
{
    MoveList nodes = history.history_head;
    free_move_list(&nodes);
    history.history_head = nullptr;
    history.history_tail = nullptr;
    // This pointer refers to a node of the list just freed, and the repetition test would follow
    // it.
    history.last_irreversible = nullptr;
}

bool stood_three_times(const GameHistory& history, const Board& snapshot, const Board& board, ReplayMove replay)
{
    if (history.history_head == nullptr || history.history_head->next == nullptr) {
        return false;
    }
    // The snapshot must be the position right after last_irreversible, or before the first move
    // when that is null.
    const MoveNode* next =
        history.last_irreversible != nullptr ? history.last_irreversible->next : history.history_head;
    Board working = snapshot;
    std::uint32_t count = 0;
    for (;;) {
        // Comparing before each replay counts the snapshot and the final position too: if the
        // board stood at the snapshot and again after moves 4 and 8, the count reaches 3 at move
        // 8.
        if (boards_equal(working, board)) {
            count += 1;
            if (count == 3) {
                return true;
            }
        }
        if (next == nullptr) {
            return false;
        }
        replay(working, *next);
        next = next->next;
    }
}
