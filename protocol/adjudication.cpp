#include "protocol/adjudication.h"

#include <cstdio>

#include "engine/legality.h"
#include "engine/move_gen.h"
#include "protocol/game_state.h"

namespace {

constexpr std::uint32_t FILE_A = 0;
constexpr std::uint32_t FILE_C = 2;
constexpr std::uint32_t FILE_D = 3;
constexpr std::uint32_t FILE_E = 4;
constexpr std::uint32_t FILE_F = 5;
constexpr std::uint32_t FILE_G = 6;
constexpr std::uint32_t FILE_H = 7;
constexpr std::uint32_t RANK_1 = 0;
constexpr std::uint32_t RANK_8 = 7;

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
    std::printf("%s {Kestrova %s}\ngood things come to\nhe who waits !!! \n", white_mated ? "0-1" : "1-0",
                game_state.engine_side == mated_side ? "mated" : "mates");
}

bool on(const SquareNode& square, std::uint32_t file, std::uint32_t rank)
{
    return square.file == file && square.rank == rank;
}

PieceCode& square_at(Board& board, std::uint32_t file, std::uint32_t rank)
{
    return board.squares[square_index(file, rank)];
}

void clear_corner_right(Board& board, const SquareNode& square)
{
    if (on(square, FILE_A, RANK_1)) {
        board.castle_white_queenside = 0;
    } else if (on(square, FILE_H, RANK_1)) {
        board.castle_white_kingside = 0;
    } else if (on(square, FILE_A, RANK_8)) {
        board.castle_black_queenside = 0;
    } else if (on(square, FILE_H, RANK_8)) {
        board.castle_black_kingside = 0;
    }
}

// Castling of the king `king` from e1/e8 on `home_rank`: the rook comes along.
void move_castling_rook(Board& board, const MoveNode& move, PieceCode king, PieceCode rook, std::uint32_t home_rank)
{
    if (move.piece != king || !on(move.from, FILE_E, home_rank)) {
        return;
    }
    if (on(move.to, FILE_G, home_rank)) {
        square_at(board, FILE_F, home_rank) = rook;
        square_at(board, FILE_H, home_rank) = EMPTY;
    } else if (on(move.to, FILE_C, home_rank)) {
        square_at(board, FILE_D, home_rank) = rook;
        square_at(board, FILE_A, home_rank) = EMPTY;
    }
}

// Plays a reversible move of the record on `board`: no capture, no pawn, no en passant.
void replay_move(Board& board, const MoveNode& move)
{
    PieceCode& from = square_at(board, move.from.file, move.from.rank);
    square_at(board, move.to.file, move.to.rank) = move.promotion != 0 ? move.promotion : from;
    from = EMPTY;
    move_castling_rook(board, move, WHITE_KING, WHITE_ROOK, RANK_1);
    move_castling_rook(board, move, BLACK_KING, BLACK_ROOK, RANK_8);
    board.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    if (move.piece == WHITE_KING && on(move.from, FILE_E, RANK_1)) {
        board.castle_white_kingside = 0;
        board.castle_white_queenside = 0;
    }
    if (move.piece == BLACK_KING && on(move.from, FILE_E, RANK_8)) {
        board.castle_black_kingside = 0;
        board.castle_black_queenside = 0;
    }
    clear_corner_right(board, move.from);
    clear_corner_right(board, move.to);
    board.ep_possible = 0;
    board.ep_file = EP_NONE;
}

void end_game(const char* text)
{
    std::printf("%s", text);
    game_state.engine_side = ENGINE_SIDE_NONE;
}

}  // namespace

bool is_threefold_repetition()
{
    if (game_state.history_tail == nullptr || game_state.history_tail->prev == nullptr) {
        return false;
    }
    const MoveNode* next = game_state.last_irreversible != nullptr ? game_state.last_irreversible->next
                                                                   : game_state.history_head;
    Board working = game_state.snapshot_board;
    std::uint32_t count = 0;
    for (;;) {
        if (boards_equal(working, game_state.game_board)) {
            count += 1;
            if (count == 3) {
                return true;
            }
        }
        if (next == nullptr) {
            return false;
        }
        replay_move(working, *next);
        next = next->next;
    }
}

void check_game_end()
{
    const Board& board = game_state.game_board;
    if (!has_legal_move(board)) {
        if (side_to_move_in_check(board) != 0) {
            print_mate(board);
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
    if (game_state.fifty_move_counter >= REPETITION_MIN_PLIES && is_threefold_repetition()) {
        end_game("1/2-1/2 {draw by repetition}\ngame is a draw\n");
    }
}
