#pragma once
// A fresh kestrova game state for unit tests of the protocol front-end.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/ordering.h"
#include "protocol/command_reader.h"
#include "protocol/game_record.h"
#include "protocol/game_state.h"
#include "protocol/position_setup.h"
#include "tests/support/fen.h"

// All 71 words equal.
inline bool same_board(const Board& a, const Board& b) { return std::memcmp(&a, &b, sizeof(Board)) == 0; }

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        release();
        game_state = GameState{};
        search_state = SearchState{};
        game_state.engine_side = ENGINE_SIDE_BLACK;
        reset_eval_state();
        set_initial_position();
    }

    void TearDown() override { release(); }

    // Handles `line` as if the reader had just read it.
    static CommandOutcome send(std::string_view line)
    {
        std::snprintf(game_state.input_line, COMMAND_LINE_SIZE, "%.*s", static_cast<int>(line.size()), line.data());
        return handle_input_line();
    }

    // The same, returning what it printed.
    static std::string send_and_capture(std::string_view line)
    {
        ::testing::internal::CaptureStdout();
        send(line);
        return ::testing::internal::GetCapturedStdout();
    }

    // Puts a position on the game board as a fresh set-up: empty record, snapshot taken.
    static void set_position(std::string_view fen)
    {
        free_game_lists();
        game_state.game_board = board_from_fen(fen);
        game_state.snapshot_board = game_state.game_board;
    }

private:
    static void release()
    {
        free_game_lists();
        free_killer_list(search_state.black_killers);
        free_killer_list(search_state.white_killers);
    }
};
