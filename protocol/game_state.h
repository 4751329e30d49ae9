#pragma once
// kestrova's global state beyond the engine core's (declared in engine/engine_state.h): the
// game being played, the protocol line last read and the game record.

#include <cstdint>

#include "engine/board.h"
#include "engine/game_history.h"
#include "engine/move.h"

constexpr std::uint32_t COMMAND_LINE_SIZE = 256;  // a line piece: 255 characters and the NUL
constexpr std::uint32_t FIRST_WORD_SIZE = 128;    // 127 characters and the NUL

constexpr std::uint32_t ENGINE_SIDE_BLACK = 0;
constexpr std::uint32_t ENGINE_SIDE_WHITE = 1;
constexpr std::uint32_t ENGINE_SIDE_NONE = 2;  // force mode

struct GameState {
    Board game_board;
    Board snapshot_board;  // the game board after the last irreversible move or set-up
    char input_line[COMMAND_LINE_SIZE];
    char first_word[FIRST_WORD_SIZE];
    std::uint32_t engine_side;
    GameHistory history;  // the game record
    std::uint32_t fifty_move_counter;
    std::int32_t resign_counter;  // thinks in a row that scored at or below the resign score
    // The last "setboard" was refused: the interface holds a position the engine does not, so
    // the engine makes no move until "new" or an accepted "setboard".
    bool position_refused;
};

extern GameState game_state;
