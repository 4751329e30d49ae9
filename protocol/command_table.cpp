/*
 * Maps protocol words to handlers and runs the one that matches. Handlers share game_state and
 * search_state, read any arguments from game_state.input_line, and return what the reader does
 * next. A successful "go" hands control back to the main loop. Commands such as "white" or
 * "playother" just change the engine's side and keep reading, so their effect shows when the main
 * loop next decides who moves.
 */
#include "protocol/command_table.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/think.h"
#include "protocol/command_numbers.h"
#include "protocol/game_state.h"
#include "protocol/position_setup.h"
#include "protocol/version.h"

namespace {

constexpr std::int32_t SD_TIME_BUDGET = 1000000;

using CommandHandler = CommandOutcome (*)();

// Handlers take no arguments, so one that needs the rest of the line reads it from game_state.
struct Command {
    const char* word;
    CommandHandler handler;
};

// Words given this handler still count as carried out, so the reader does not go on to try them as
// moves.
CommandOutcome handle_ignored() { return CommandOutcome::KEEP_READING; }

// Prints the farewell but does not exit itself; the reader ends the program on this outcome.
CommandOutcome handle_quit()
{
    std::printf("\nKestrova says 'Do widzenia!' {goodbye}\n");
    return CommandOutcome::END_PROGRAM;
}

CommandOutcome handle_go()
{
    // After a refused set-up the engine's board is not the one the interface shows, so no side is
    // taken and reading goes on.
    if (game_state.position_refused) {
        std::printf("Error (no position): go\n");
        return CommandOutcome::KEEP_READING;
    }
    // The engine takes the side to move, which makes engine_to_move true as soon as the main loop
    // resumes.
    game_state.engine_side =
        game_state.game_board.side_to_move == SIDE_WHITE ? ENGINE_SIDE_WHITE : ENGINE_SIDE_BLACK;
    return CommandOutcome::RESUME_MAIN_LOOP;
}

CommandOutcome handle_force()
{
    // With no side assigned, engine_to_move is false for both colours, so moves of either side
    // come from the input.
    game_state.engine_side = ENGINE_SIDE_NONE;
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_setboard()
{
    reset_eval_state();
    // The start position is set up before parsing, so parse_setboard does not begin from the
    // previous game's board.
    set_initial_position();
    game_state.engine_side = ENGINE_SIDE_NONE;
    // A refusal is remembered here, since both "go" and engine_to_move depend on it.
    game_state.position_refused = !parse_setboard(game_state.input_line);
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_new_game()
{
    reset_eval_state();
    set_initial_position();
    // Lifts an earlier refusal; otherwise the engine would stay silent in the new game.
    game_state.position_refused = false;
    game_state.engine_side = ENGINE_SIDE_BLACK;
    return CommandOutcome::KEEP_READING;
}

// "white" and "black" name the opponent's colour; the side to move stays.
CommandOutcome handle_white()
{
    game_state.engine_side = ENGINE_SIDE_BLACK;
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_black()
{
    game_state.engine_side = ENGINE_SIDE_WHITE;
    return CommandOutcome::KEEP_READING;
}

// The feature line offers "playother": the engine takes the side that is not to move.
CommandOutcome handle_playother()
{
    // With White to move the engine becomes Black, so it waits for a move from the input before it
    // thinks.
    game_state.engine_side =
        game_state.game_board.side_to_move == SIDE_WHITE ? ENGINE_SIDE_BLACK : ENGINE_SIDE_WHITE;
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_protover()
{
    // The closing done=1 ends the feature list and with it the waiting that done=0 from
    // handle_xboard asked for.
    std::printf("feature colors=1 myname=\"Kestrova QV %s by Varnholt\" time=1 pause=0 "
                "variants=\"normal\" sigint=0 sigterm=0 name=1 reuse=0 playother=1 variant=1 "
                "setboard=1 draw=1 done=1\n",
                KESTROVA_VERSION);
    return CommandOutcome::KEEP_READING;
}

bool is_white_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// True when the second word of `line` is exactly `name`.
bool second_word_is(const char* line, const char* name)
{
    // Leading blanks are skipped as extract_first_word does, so both agree on which word is the
    // first.
    while (is_white_space(*line)) {
        ++line;
    }
    while (*line != '\0' && !is_white_space(*line)) {
        ++line;
    }
    while (is_white_space(*line)) {
        ++line;
    }
    std::size_t length = 0;
    while (line[length] != '\0' && !is_white_space(line[length])) {
        ++length;
    }
    // The lengths must agree as well: "normality" has 9 characters against 6, and a missing second
    // word has length 0, so both fail.
    return length == std::strlen(name) && std::strncmp(line, name, length) == 0;
}

CommandOutcome handle_variant()
{
    if (!second_word_is(game_state.input_line, "normal")) {
        std::printf("Error: unsupported variant.");
    }
    return CommandOutcome::KEEP_READING;
}

// A missing or malformed number keeps the field's old value; the scaling still runs.
CommandOutcome handle_sd()
{
    read_command_numbers(game_state.input_line, "sd", &search_state.fixed_depth, 1);
    // Replaces whatever budget an earlier "level", "st" or "time" left behind.
    search_state.time_budget = SD_TIME_BUDGET;
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_level()
{
    // Moves per time control (not used), base time in minutes, increment in seconds.
    std::int32_t numbers[3] = {0, search_state.time_budget, search_state.level_increment};
    // The array is preloaded with the current values, so numbers absent from the line fall back to
    // them. "level 40 5 12" yields a budget of 5000 and an increment of 12.
    read_command_numbers(game_state.input_line, "level", numbers, 3);
    search_state.time_budget = scale_by_thousand(numbers[1]);
    search_state.level_increment = numbers[2];
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_st()
{
    // The number goes straight into the budget and is scaled there: "st 5" stores 5, then 5000.
    read_command_numbers(game_state.input_line, "st", &search_state.time_budget, 1);
    search_state.time_budget = scale_by_thousand(search_state.time_budget);
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_time()
{
    read_command_numbers(game_state.input_line, "time", &search_state.time_budget, 1);
    // Runs after the new value is stored, which unlike that of "st" and "level" stays unscaled.
    classify_time_left();
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_result()
{
    game_state.engine_side = ENGINE_SIDE_NONE;
    return CommandOutcome::KEEP_READING;
}

CommandOutcome handle_xboard()
{
    std::printf("feature done=0\n");
    return CommandOutcome::KEEP_READING;
}

// The words are all different, so their order does not affect which handler runs.
constexpr Command COMMANDS[] = {
    {"quit", handle_quit},
    {"exit", handle_quit},
    {"go", handle_go},
    {"force", handle_force},
    {"setboard", handle_setboard},
    {"new", handle_new_game},
    {"white", handle_white},
    {"black", handle_black},
    {"playother", handle_playother},
    {"protover", handle_protover},
    {"variant", handle_variant},
    {"sd", handle_sd},
    {"level", handle_level},
    {"st", handle_st},
    {"time", handle_time},
    {"otim", handle_ignored},
    {"result", handle_result},
    {"xboard", handle_xboard},
    {"post", handle_ignored},
    {"nopost", handle_ignored},
    {".", handle_ignored},
    {"?", handle_ignored},
    {"random", handle_ignored},
    {"hard", handle_ignored},
    {"easy", handle_ignored},
    {"computer", handle_ignored},
    {"accepted", handle_ignored},
    {"rejected", handle_ignored},
};

}  // namespace

bool carry_out_command(const char* word, CommandOutcome* outcome)
{
    for (const Command& command : COMMANDS) {
        if (std::strcmp(word, command.word) == 0) {
            *outcome = command.handler();
            return true;
        }
    }
    // *outcome is left untouched here, and the reader may still try the word as a move.
    return false;
}
