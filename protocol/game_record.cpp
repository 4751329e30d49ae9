/*
 * Keeps the game board and its record in step. The move is played before the snapshot is copied,
 * so the snapshot shows the position after an irreversible move, from which repetitions are
 * replayed.
 */
#include "protocol/game_record.h"

#include "engine/board.h"
#include "protocol/game_state.h"

void commit_move_to_game(const MoveNode& move)
{
    play_move_in_place(game_state.game_board, move);

    MoveNode* node = append_to_history(game_state.history, move);

    bool reversible = move.captured == EMPTY && move.piece != WHITE_PAWN && move.piece != BLACK_PAWN;
    if (reversible) {
        game_state.fifty_move_counter += 1;
    } else {
        game_state.fifty_move_counter = 0;
        game_state.history.last_irreversible = node;
        game_state.snapshot_board = game_state.game_board;
    }
}

void free_game_lists()
{
    release_history(game_state.history);
    game_state.fifty_move_counter = 0;
}
