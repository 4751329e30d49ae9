// The engine's move line and the Polish piece letters.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "console/screen.h"
#include "platform/console_io.h"
#include "tests/engine/hand_moves.h"

namespace {

// Checks the letter for each piece code and the engine's move line without a terminal. The line is
// captured by pointing the console at a memory stream and putting the move into the shared
// console_state, which show_engine_move reads since it takes no argument.
TEST(PolishLetters, KingQueenRookBishopKnightPawnUpperCaseWhite)
{
    const std::string letters = " KHWGSPkhwgsp";
    for (PieceCode code = EMPTY; code <= BLACK_PAWN; ++code) {
        EXPECT_EQ(polish_piece_letter(code), letters[code]) << code;
    }
    EXPECT_EQ(polish_piece_letter(13), ' ');
}

// The line as plain output shows it: at column 30 behind blanks.
std::string shown_move(const MoveNode& move)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    console_open(stdin, out, false, false);
    console_state.best_move = move;
    show_engine_move();
    // The memory stream's buffer and size are settled by closing it, so the text is copied only
    // afterwards.
    std::fclose(out);
    console_open(stdin, stdout, false, false);
    const std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(EngineMoveLine, SquaresWithADashAndThePromotionLetter)
{
    const std::string column(30, ' ');
    EXPECT_EQ(shown_move(move_of("e7e5", BLACK_PAWN)), column + "Ruch Kestrovy: e7-e5");
    EXPECT_EQ(shown_move(move_of("e2e1", BLACK_PAWN, EMPTY, BLACK_QUEEN)), column + "Ruch Kestrovy: e2-e1h");
    // The captured rook leaves no mark in the line; the promotion letter's case follows the side.
    EXPECT_EQ(shown_move(move_of("b7a8", WHITE_PAWN, BLACK_ROOK, WHITE_KNIGHT)), column + "Ruch Kestrovy: b7-a8S");
}

}  // namespace
