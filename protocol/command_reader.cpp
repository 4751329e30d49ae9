#include "protocol/command_reader.h"

#include <cctype>
#include <csignal>
#include <cstdio>

#include "protocol/command_table.h"
#include "protocol/input_move.h"
#include "protocol/start_up.h"

namespace {

bool is_white_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_file_letter(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank_digit(char c) { return c >= '1' && c <= '8'; }

}  // namespace

bool extract_first_word(const char* line, char (&word)[FIRST_WORD_SIZE])
{
    while (is_white_space(*line)) {
        ++line;
    }
    std::uint32_t length = 0;
    while (*line != '\0' && !is_white_space(*line) && length < FIRST_WORD_SIZE - 1) {
        word[length++] = *line++;
    }
    word[length] = '\0';
    return length > 0;
}

bool has_coordinate_move_form(const char* word)
{
    // Each test fails on the NUL of a shorter word, so nothing past its end is read.
    return is_file_letter(word[0]) && is_rank_digit(word[1]) && is_file_letter(word[2]) &&
           is_rank_digit(word[3]);
}

CommandOutcome handle_input_line()
{
    if (!extract_first_word(game_state.input_line, game_state.first_word)) {
        return CommandOutcome::KEEP_READING;
    }
    CommandOutcome outcome = CommandOutcome::KEEP_READING;
    if (carry_out_command(game_state.first_word, &outcome)) {
        return outcome;
    }
    if (has_coordinate_move_form(game_state.first_word) && play_input_move(game_state.first_word)) {
        return CommandOutcome::RESUME_MAIN_LOOP;
    }
    return CommandOutcome::KEEP_READING;
}

bool read_commands()
{
    std::signal(SIGINT, ignore_sigint);
    // fgets stops after COMMAND_LINE_SIZE - 1 characters: the rest of a longer line is the
    // next piece, handled as a line of its own.
    while (std::fgets(game_state.input_line, COMMAND_LINE_SIZE, stdin) != nullptr) {
        switch (handle_input_line()) {
        case CommandOutcome::KEEP_READING:
            break;
        case CommandOutcome::RESUME_MAIN_LOOP:
            return true;
        case CommandOutcome::END_PROGRAM:
            end_program();
        }
    }
    return false;
}
