/*
 * Generates moves by scanning the board file by file and makes board copies with the console's
 * en-passant rule. The generators share move_gen_context, which holds both the list being built
 * and the captures_only flag, so each entry sets the flag before it scans.
 */
#include "console/edition_variants.h"

#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/legality.h"
#include "engine/move_gen.h"

MoveList scan_board_moves(const Board& board)
{
    // Forgets the previous list without releasing it; that list belongs to the caller who received
    // it.
    move_gen_context.list_head = nullptr;
    set_move_gen_side(board);
    for (std::uint32_t file = 0; file < 8; ++file) {
        for (std::uint32_t rank = 0; rank < 8; ++rank) {
            gen_square_moves(board, file, rank);
        }
    }
    return move_gen_context.list_head;
}

MoveList console_generate_moves(const Board& board)
{
    move_gen_context.captures_only = 0;
    return scan_board_moves(board);
}

MoveList console_generate_captures(const Board& board)
{
    move_gen_context.captures_only = 1;
    return scan_board_moves(board);
}

MoveList generate_legal_moves(const Board& board)
{
    MoveList list = console_generate_moves(board);
    remove_illegal_moves(board, &list);
    return list;
}

bool is_double_step(const MoveNode& move)
{
    return (move.piece == WHITE_PAWN && move.from.rank == 1 && move.to.rank == 3) ||
           (move.piece == BLACK_PAWN && move.from.rank == 6 && move.to.rank == 4);
}

Board* console_make_move_copy(const Board& board, const MoveNode& move)
{
    Board* copy = copy_board(board);
    play_move_in_place(*copy, move);
    if (is_double_step(move)) {
        copy->ep_possible = 1;
        copy->ep_file = move.to.file;
    } else {
        copy->ep_possible = 0;
        // Read from the parent, since play_move_in_place has already put EP_NONE in the copy.
        // After e2-e4 ep_file is 4, and a reply g8-f6 closes en passant but keeps the 4.
        copy->ep_file = board.ep_file;
    }
    return copy;
}

std::int32_t console_evaluate_position(const Board& board) { return evaluate_position(board); }
