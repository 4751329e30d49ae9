#include "console/game_record.h"

#include "console/console_state.h"
#include "console/edition_variants.h"

namespace {

// The piece alone goes from its square to the destination, and the move passes to the other
// side; castling rights, en-passant words and a castling rook stay as they are.
void replay_piece_only(Board& working, const MoveNode& move)
{
    working.squares[square_index(move.from.file, move.from.rank)] = EMPTY;
    working.squares[square_index(move.to.file, move.to.rank)] = move.piece;
    working.side_to_move = working.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
}

}  // namespace

void console_set_initial_position()
{
    set_start_position(console_state.game_board);
    console_state.snapshot_board = console_state.game_board;
    console_free_game_lists();
}

void console_commit_move_to_game(const MoveNode& move)
{
    Board& board = console_state.game_board;
    play_move_in_place(board, move);
    // The game board opens en passant after every double step, whether or not a pawn can take.
    if (is_double_step(move)) {
        board.ep_possible = 1;
        board.ep_file = move.to.file;
    }
    MoveNode* node = append_to_history(console_state.record, move);
    const bool pawn = move.piece == WHITE_PAWN || move.piece == BLACK_PAWN;
    if (move.captured == EMPTY && !pawn) {
        console_state.halfmove_clock += 1;
    } else {
        console_state.halfmove_clock = 0;
        console_state.record.last_irreversible = node;
        console_state.snapshot_board = board;
    }
}

bool console_is_threefold_repetition()
{
    return stood_three_times(console_state.record, console_state.snapshot_board, console_state.game_board,
                             replay_piece_only);
}

void console_free_game_lists()
{
    release_history(console_state.record);
    console_state.halfmove_clock = 0;
}
