/*
 * Tests the game board for an end and prints the first reason that applies. Mate and stalemate
 * come first, so a mating move that also completes the fifty-move count is announced as mate.
 */
#include "console/game_end.h"

#include <string_view>

#include "console/console_state.h"
#include "console/edition_variants.h"
#include "console/game_record.h"
#include "console/screen.h"
#include "console/texts.h"
#include "engine/legality.h"
#include "platform/console_io.h"

namespace {

bool has_legal_move(const Board& board)
{
    MoveList legal = generate_legal_moves(board);
    const bool any = legal != nullptr;
    // The list was generated only to see whether it is empty, so it is released before returning.
    free_move_list(&legal);
    return any;
}

bool show_end(std::string_view text)
{
    clear_line(END_LINE);
    goto_xy(0, END_LINE);
    console_print(text);
    return true;
}

}  // namespace

bool is_checkmate(const Board& board) { return side_to_move_in_check(board) != 0 && !has_legal_move(board); }

bool is_stalemate(const Board& board) { return side_to_move_in_check(board) == 0 && !has_legal_move(board); }

bool console_check_game_end()
{
    const Board& board = console_state.game_board;
    if (is_checkmate(board)) {
        return show_end(MATE_TEXT);
    }
    if (is_stalemate(board)) {
        return show_end(STALEMATE_TEXT);
    }
    // Equality is enough: the clock grows by one per move and is tested after each.
    if (console_state.halfmove_clock == FIFTY_MOVE_PLIES) {
        return show_end(FIFTY_MOVES_TEXT);
    }
    if (console_is_threefold_repetition()) {
        return show_end(REPETITION_TEXT);
    }
    return false;
}
