#include "console/game_record.h"

#include "console/console_state.h"
#include "console/edition_variants.h"
#include "engine/eval_state.h"

namespace {

constexpr std::uint32_t PAWN_RANK_WHITE = 1;
constexpr std::uint32_t PAWN_RANK_BLACK = 6;

void append_to_record(const MoveNode& move)
{
    MoveNode* node = copy_move_node(move);
    node->prev = console_state.history_tail;
    if (console_state.history_tail != nullptr) {
        console_state.history_tail->next = node;
    } else {
        console_state.history_head = node;
    }
    console_state.history_tail = node;
}

std::uint32_t other_side(std::uint32_t side) { return side == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE; }

}  // namespace

void console_set_initial_position()
{
    Board& board = console_state.game_board;
    board = Board{};
    board.side_to_move = SIDE_WHITE;
    board.castle_white_kingside = 1;
    board.castle_white_queenside = 1;
    board.castle_black_kingside = 1;
    board.castle_black_queenside = 1;
    board.ep_possible = 0;
    board.ep_file = EP_NONE;
    for (std::uint32_t file = 0; file < 8; ++file) {
        board.squares[square_index(file, 0)] = WHITE_HOME_PIECES[file];
        board.squares[square_index(file, PAWN_RANK_WHITE)] = WHITE_PAWN;
        board.squares[square_index(file, PAWN_RANK_BLACK)] = BLACK_PAWN;
        board.squares[square_index(file, 7)] = BLACK_HOME_PIECES[file];
    }
    console_state.snapshot_board = board;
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
    append_to_record(move);
    const bool pawn = move.piece == WHITE_PAWN || move.piece == BLACK_PAWN;
    if (move.captured == EMPTY && !pawn) {
        console_state.halfmove_clock += 1;
    } else {
        console_state.halfmove_clock = 0;
        console_state.last_irreversible = console_state.history_tail;
        console_state.snapshot_board = board;
    }
}

bool console_is_threefold_repetition()
{
    if (console_state.history_head == nullptr || console_state.history_head->next == nullptr) {
        return false;
    }
    const MoveNode* next = console_state.last_irreversible != nullptr ? console_state.last_irreversible->next
                                                                      : console_state.history_head;
    Board working = console_state.snapshot_board;
    std::uint32_t count = 0;
    for (;;) {
        if (boards_equal(working, console_state.game_board)) {
            count += 1;
            if (count == 3) {
                return true;
            }
        }
        if (next == nullptr) {
            return false;
        }
        working.squares[square_index(next->from.file, next->from.rank)] = EMPTY;
        working.squares[square_index(next->to.file, next->to.rank)] = next->piece;
        working.side_to_move = other_side(working.side_to_move);
        next = next->next;
    }
}

void console_free_game_lists()
{
    MoveList history = console_state.history_head;
    free_move_list(&history);
    console_state.history_head = nullptr;
    console_state.history_tail = nullptr;
    console_state.last_irreversible = nullptr;
    console_state.halfmove_clock = 0;
}
