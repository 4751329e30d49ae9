/*
 * Draws the game board and the engine's move at fixed screen positions. Both read console_state,
 * so a move must be committed before draw_board can show it.
 */
#include "console/screen.h"

#include <cstdio>

#include "console/console_state.h"
#include "console/texts.h"
#include "platform/console_io.h"

namespace {

// Indexed by PieceCode, so the order must match the codes: blank for EMPTY, then king, queen,
// rook, bishop, knight and pawn for White, then for Black.
constexpr char POLISH_LETTERS[13] = {' ', 'K', 'H', 'W', 'G', 'S', 'P', 'k', 'h', 'w', 'g', 's', 'p'};

constexpr std::uint32_t GREETING_COLUMN = 31;
constexpr std::uint32_t FRAME_COLUMN = 32;
constexpr std::uint32_t RANK_COLUMN = 31;
constexpr std::uint32_t RANK_DIGIT_COLUMN = 29;
constexpr std::uint32_t FIRST_RANK_LINE = 11;  // rank 1; rank 8 is on line 4
constexpr std::uint32_t MOVE_TEXT_SIZE = 40;

void print_char(char c) { console_print(std::string_view(&c, 1)); }

}  // namespace

// The bound keeps a code above BLACK_PAWN from reading past the table.
char polish_piece_letter(PieceCode code) { return code <= BLACK_PAWN ? POLISH_LETTERS[code] : ' '; }

void clear_screen()
{
    for (std::uint32_t line = 0; line < SCREEN_LINES; ++line) {
        clear_line(line);
    }
}

void draw_board()
{
    const Board& board = console_state.game_board;
    clear_screen();
    goto_xy(GREETING_COLUMN, GREETING_LINE);
    console_print(GREETING);
    goto_xy(FRAME_COLUMN, UPPER_FRAME_LINE);
    console_print(FRAME);
    goto_xy(FRAME_COLUMN, LOWER_FRAME_LINE);
    console_print(FRAME);
    for (std::uint32_t rank = 0; rank < 8; ++rank) {
        goto_xy(RANK_COLUMN, FIRST_RANK_LINE - rank);
        for (std::uint32_t file = 0; file < 8; ++file) {
            print_char('|');
            print_char(polish_piece_letter(board.squares[square_index(file, rank)]));
        }
        print_char('|');
    }
    for (std::uint32_t rank = 0; rank < 8; ++rank) {
        goto_xy(RANK_DIGIT_COLUMN, FIRST_RANK_LINE - rank);
        print_char(static_cast<char>('1' + rank));
    }
    for (std::uint32_t file = 0; file < 8; ++file) {
        // Each square takes two columns, a bar and a letter, and the first letter stands one
        // column after the bar at 31. File h is therefore at 32 + 14 = 46.
        goto_xy(FRAME_COLUMN + 2 * file, FILE_LETTER_LINE);
        print_char(static_cast<char>('a' + file));
    }
    // The engine may think next: the board must be on the screen before it does.
    console_flush();
}

void show_engine_move()
{
    const MoveNode& move = console_state.best_move;
    char text[MOVE_TEXT_SIZE];
    // Files and ranks count from 0: from (4, 6) to (4, 4) prints e7-e5.
    std::snprintf(text, sizeof text, "Ruch Kestrovy: %c%u-%c%u", static_cast<char>('a' + move.from.file),
                  move.from.rank + 1, static_cast<char>('a' + move.to.file), move.to.rank + 1);
    goto_xy(ENGINE_MOVE_COLUMN, ENGINE_MOVE_LINE);
    console_print(text);
    // The cursor still stands after the text, so the letter follows it directly.
    if (move.promotion != 0) {
        print_char(polish_piece_letter(move.promotion));
    }
}
