#include "protocol/game_record.h"

#include "engine/board.h"
#include "protocol/game_state.h"

void commit_move_to_game(const MoveNode& move)
{
    play_move_in_place(game_state.game_board, move);

    MoveNode* node = copy_move_node(move);
    node->next = nullptr;
    node->prev = game_state.history_tail;
    if (game_state.history_tail != nullptr) {
        game_state.history_tail->next = node;
    }
    game_state.history_tail = node;
    if (game_state.history_head == nullptr) {
        game_state.history_head = node;
    }

    bool reversible = move.captured == EMPTY && move.piece != WHITE_PAWN && move.piece != BLACK_PAWN;
    if (reversible) {
        game_state.fifty_move_counter += 1;
    } else {
        game_state.fifty_move_counter = 0;
        game_state.last_irreversible = node;
        game_state.snapshot_board = game_state.game_board;
    }
}

void free_game_lists()
{
    MoveList history = game_state.history_head;
    free_move_list(&history);
    game_state.history_head = nullptr;
    game_state.history_tail = nullptr;
    game_state.last_irreversible = nullptr;
    game_state.fifty_move_counter = 0;
}
