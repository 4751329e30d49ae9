/*
 * Puts the console's questions and turns the answers into game state. Each question goes through
 * ask, which reads into one shared buffer, and is repeated until its parser accepts the answer.
 * Results land in console_state: the game board, its snapshot, the engine's colour and the
 * remaining time. A person's move is built from two squares and the board, completed with
 * promotion and en passant, tested for legality and only then committed.
 */
#include "console/dialogue.h"

#include <string_view>

#include "console/answers.h"
#include "console/console_state.h"
#include "console/game_record.h"
#include "console/program.h"
#include "console/screen.h"
#include "console/setup_check.h"
#include "console/texts.h"
#include "engine/legality.h"
#include "platform/console_io.h"

namespace {

// Equal to ENGINE_MOVE_COLUMN and used on the same line, so the question takes the place of the
// engine's last move.
constexpr std::uint32_t PROMOTION_COLUMN = 30;

// One castling right with the squares its king and rook must occupy. The member pointer lets a
// single loop write four different Board fields.
struct CastlingQuestion {
    std::uint32_t Board::*right;
    PieceCode king;
    std::uint32_t king_square;
    PieceCode rook;
    std::uint32_t rook_square;
    std::string_view question;
};

const CastlingQuestion CASTLING_QUESTIONS[] = {
    {&Board::castle_white_kingside, WHITE_KING, square_index(4, 0), WHITE_ROOK, square_index(7, 0),
     WHITE_KINGSIDE_QUESTION},
    {&Board::castle_white_queenside, WHITE_KING, square_index(4, 0), WHITE_ROOK, square_index(0, 0),
     WHITE_QUEENSIDE_QUESTION},
    {&Board::castle_black_kingside, BLACK_KING, square_index(4, 7), BLACK_ROOK, square_index(7, 7),
     BLACK_KINGSIDE_QUESTION},
    {&Board::castle_black_queenside, BLACK_KING, square_index(4, 7), BLACK_ROOK, square_index(0, 7),
     BLACK_QUEENSIDE_QUESTION},
};

// Clears line y, asks at (x, y) and reads the answer into answer_buffer.
const char* ask(std::uint32_t x, std::uint32_t y, std::string_view question)
{
    clear_line(y);
    goto_xy(x, y);
    console_print(question);
    if (!read_token(console_state.answer_buffer, ANSWER_BUFFER_SIZE)) {
        end_console_program();
    }
    // Points into the shared buffer: the next ask overwrites it, so an answer must be parsed
    // before another question is put.
    return console_state.answer_buffer;
}

// Asks until the first character of the answer is one of `accepted`; returns that character.
char ask_letter(std::uint32_t x, std::uint32_t y, std::string_view question, std::string_view accepted)
{
    for (;;) {
        const char* answer = ask(x, y, question);
        if (first_char_is_one_of(answer, accepted)) {
            return answer[0];
        }
        beep();
    }
}

// A second piece placed on a square replaces the first. Kings are not checked here, because that
// test also needs the side to move, which is asked later.
void place_pieces(Board& board)
{
    for (;;) {
        draw_board();
        const std::optional<Placement> placement = parse_placement(ask(0, QUESTION_LINE, PLACEMENT_QUESTION));
        if (!placement) {
            beep();
        } else if (placement->end) {
            return;
        } else {
            board.squares[square_index(placement->file, placement->rank)] = placement->piece;
        }
    }
}

void ask_castling_rights(Board& board)
{
    for (const CastlingQuestion& castling : CASTLING_QUESTIONS) {
        // Stays 0 without a question when king or rook is away from home, which also wipes the
        // right left by the start position.
        std::uint32_t right = 0;
        if (board.squares[castling.king_square] == castling.king &&
            board.squares[castling.rook_square] == castling.rook) {
            const char answer = ask_letter(0, QUESTION_LINE, castling.question, "TtNn");
            right = answer == 'T' || answer == 't' ? 1 : 0;
        }
        board.*castling.right = right;
    }
}

}  // namespace

void ask_game_start()
{
    clear_screen();
    const char start = ask_letter(0, START_LINE, START_QUESTION, "WwUu");
    // 'W' needs no work: console_set_initial_position has already put the start position on the
    // game board.
    if (start == 'U' || start == 'u') {
        ask_setup_position();
    }
    const char colour = ask_letter(0, QUESTION_LINE, COLOUR_QUESTION, "BbCc");
    console_state.engine_plays_white = colour == 'B' || colour == 'b' ? 1 : 0;
}

void ask_setup_position()
{
    Board& board = console_state.game_board;
    for (;;) {
        // Only the squares are emptied. Castling rights and side to move are rewritten below,
        // while the en-passant words keep their closed start values.
        for (PieceCode& square : board.squares) {
            square = EMPTY;
        }
        place_pieces(board);
        ask_castling_rights(board);
        const char side = ask_letter(0, QUESTION_LINE, SIDE_TO_MOVE_QUESTION, "BbCc");
        board.side_to_move = side == 'B' || side == 'b' ? SIDE_WHITE : SIDE_BLACK;
        if (setup_position_playable(board)) {
            break;
        }
        beep();
    }
    // Repetition is counted by replaying moves from the snapshot, so it must hold this position
    // and not the start position.
    console_state.snapshot_board = board;
}

void ask_human_move()
{
    const Board& board = console_state.game_board;
    for (;;) {
        const std::optional<MoveSquares> squares = parse_move_text(ask(0, MOVE_LINE, MOVE_QUESTION));
        if (!squares) {
            beep();
            continue;
        }
        MoveNode move{};
        move.piece = board.squares[square_index(squares->from_file, squares->from_rank)];
        move.from.file = squares->from_file;
        move.from.rank = squares->from_rank;
        move.to.file = squares->to_file;
        move.to.rank = squares->to_rank;
        move.captured = board.squares[square_index(squares->to_file, squares->to_rank)];
        // Ranks count from 0, so 7 is White's last rank and 0 is Black's. The choice comes before
        // the legality test, which gets the complete move, so an illegal pawn move to that rank
        // brings the question too.
        if ((move.piece == WHITE_PAWN && move.to.rank == 7) || (move.piece == BLACK_PAWN && move.to.rank == 0)) {
            ask_promotion(move, move.piece);
        }
        const bool pawn = move.piece == WHITE_PAWN || move.piece == BLACK_PAWN;
        // A pawn that changes file onto an empty square can only mean en passant: e5-d6 with d6
        // empty is marked so, with a black pawn as captured. Whether it is allowed is left to
        // is_legal_input_move.
        if (pawn && move.from.file != move.to.file && move.captured == EMPTY) {
            move.en_passant = 1;
            move.captured = move.piece == WHITE_PAWN ? BLACK_PAWN : WHITE_PAWN;
        }
        if (is_legal_input_move(board, move) == 0) {
            beep();
            continue;
        }
        console_commit_move_to_game(move);
        return;
    }
}

void ask_promotion(MoveNode& move, PieceCode pawn)
{
    for (;;) {
        const char* answer = ask(PROMOTION_COLUMN, ENGINE_MOVE_LINE, PROMOTION_QUESTION);
        const std::optional<PieceCode> piece = parse_promotion(answer, pawn);
        if (piece) {
            move.promotion = *piece;
            return;
        }
        beep();
    }
}

void ask_elapsed_time()
{
    for (;;) {
        const std::optional<std::int32_t> elapsed = parse_elapsed_seconds(ask(0, QUESTION_LINE, TIME_QUESTION));
        if (elapsed) {
            // The answer is the total since the game began, so it replaces the old figure instead
            // of being subtracted from it.
            console_state.remaining_seconds = TOTAL_GAME_SECONDS - *elapsed;
            // The board is not redrawn before the person's move is asked, so the answered question
            // has to be cleared here.
            clear_line(QUESTION_LINE);
            return;
        }
        beep();
    }
}
