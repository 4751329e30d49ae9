/*
 * Decides whether the game has ended and prints its result. A missing legal move is tested first,
 * then the fifty-move counter, then repetition, so a mate given on the hundredth ply still counts
 * as mate. Every ending clears the engine's side, and callers learn of it from there.
 */
#include "protocol/adjudication.h"

#include <cstdio>

#include "engine/legality.h"
#include "engine/move_gen.h"
#include "protocol/game_state.h"

namespace {

bool has_legal_move(const Board& board)
{
    MoveList moves = generate_moves(board);
    remove_illegal_moves(board, &moves);
    bool any = moves != nullptr;
    free_move_list(&moves);
    return any;
}

void print_mate(const Board& board)
{
    bool white_mated = board.side_to_move == SIDE_WHITE;
    std::uint32_t mated_side = white_mated ? ENGINE_SIDE_WHITE : ENGINE_SIDE_BLACK;
    if (game_state.engine_side == ENGINE_SIDE_NONE) {
        return;
    }
    // With White mated and the engine playing Black, mated_side differs from engine_side, and the
    // line reads 0-1 {Kestrova mates}.
    std::printf("%s {Kestrova %s}\ngood things come to\nhe who waits !!! \n", white_mated ? "0-1" : "1-0",
                game_state.engine_side == mated_side ? "mated" : "mates");
}

void end_game(const char* text)
{
    std::printf("%s", text);
    game_state.engine_side = ENGINE_SIDE_NONE;
}

}  // namespace

bool is_threefold_repetition()
{
    // Only reversible moves are replayed, so copy-make's rules give the replayed position.
    return stood_three_times(game_state.history, game_state.snapshot_board, game_state.game_board,
                             play_move_in_place);
}

void check_game_end()
{
    const Board& board = game_state.game_board;
    if (!has_legal_move(board)) {
        if (side_to_move_in_check(board) != 0) {
            print_mate(board);
            // Cleared after print_mate, which still needs the side to choose its wording.
            game_state.engine_side = ENGINE_SIDE_NONE;
        } else {
            end_game("1/2-1/2 {stalemate}\ngame is a draw\n");
        }
        return;
    }
    if (game_state.fifty_move_counter >= FIFTY_MOVE_PLIES) {
        end_game("1/2-1/2 {draw by fifty moves rule}\ngame is a draw\n");
        return;
    }
    // The counter test comes first and spares the replay when too few plies have passed.
    if (game_state.fifty_move_counter >= REPETITION_MIN_PLIES && is_threefold_repetition()) {
        end_game("1/2-1/2 {draw by repetition}\ngame is a draw\n");
    }
}
