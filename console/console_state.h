#pragma once
// kestrova-console's global state beyond the engine core's (engine/engine_state.h holds the
// evaluation state, the generator context, the game phase and the killer lists it shares).

#include <cstdint>

#include "engine/board.h"
#include "engine/game_history.h"
#include "engine/move.h"

constexpr std::int32_t TOTAL_GAME_SECONDS = 3600;
constexpr std::uint32_t ANSWER_BUFFER_SIZE = 100;  // 99 characters and the NUL
constexpr std::int32_t FIFTY_MOVE_PLIES = 100;

struct ConsoleGameState {
    std::int32_t remaining_seconds = TOTAL_GAME_SECONDS;  // minus the elapsed time of the last time answer
    std::uint32_t engine_plays_white;
    GameHistory record;  // the moves played
    std::int32_t halfmove_clock;
    std::uint16_t root_depth;  // depth of the running root search
    MoveNode best_move;        // the move the last think chose; its links are unused
    Board game_board;
    Board snapshot_board;  // the game board at the last irreversible move or set-up
    char answer_buffer[ANSWER_BUFFER_SIZE];
};

extern ConsoleGameState console_state;
