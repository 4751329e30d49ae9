#pragma once
// The 80 by 25 screen: where everything stands, the board drawing and the engine's move.

#include <cstdint>

#include "engine/board.h"

constexpr std::uint32_t SCREEN_LINES = 25;
constexpr std::uint32_t GREETING_LINE = 0;
constexpr std::uint32_t UPPER_FRAME_LINE = 3;
constexpr std::uint32_t LOWER_FRAME_LINE = 12;
constexpr std::uint32_t FILE_LETTER_LINE = 13;
constexpr std::uint32_t START_LINE = 14;
constexpr std::uint32_t ENGINE_MOVE_LINE = 15;  // also the promotion question
constexpr std::uint32_t QUESTION_LINE = 16;
constexpr std::uint32_t MOVE_LINE = 17;
constexpr std::uint32_t END_LINE = 18;
constexpr std::uint32_t ENGINE_MOVE_COLUMN = 30;

// Board letter of a piece: K H W G S P for White, k h w g s p for Black, a blank otherwise.
char polish_piece_letter(PieceCode code);

// Clears all 25 lines.
void clear_screen();

// Clears the screen and draws the greeting, the frame, the game board (rank 8 on line 4,
// rank 1 on line 11), the rank digits and the file letters, and brings the drawing to the
// screen.
void draw_board();

// Prints the engine's last move on line 15: "Ruch Kestrovy: e7-e5", a promotion's letter
// appended.
void show_engine_move();
