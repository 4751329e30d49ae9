#pragma once
// folivant's command line: "[-log] [-cf command_file] engine-path engine-commands".

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "adapter/engine_link.h"

constexpr std::string_view DEFAULT_ENGINE = "Ruminor.exe";
constexpr std::size_t COMMAND_FILE_LINE_SIZE = 1024;  // a longer line arrives in pieces

// Writes the three usage lines to standard output.
void print_usage();

// Handles the options at the front of `arguments` (the program name excluded): "-log" opens the
// game log, "-cf" the command file, "-?" prints the usage; other "-" words are ignored. Returns
// the index of the first argument after the options, or the exit status when the run ends here.
struct OptionsResult {
    std::size_t next_argument;
    std::optional<std::int32_t> exit_status;
};
OptionsResult read_options(std::span<char* const> arguments);

// Sends each engine command given after the engine argument, then each line of the command file
// when one is open, every one followed by "\n"; the file is closed afterwards.
void send_engine_commands(EngineLink& link, std::span<char* const> commands);
