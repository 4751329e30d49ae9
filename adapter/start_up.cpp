/*
 * Handles the command line and the first commands for the engine. read_options opens the log and
 * the command file into the shared log_file and command_file and returns where the engine argument
 * stands, or an exit status. send_engine_commands needs it to have run first: it sends the
 * commands from the arguments, then those from the command file.
 */
#include "adapter/start_up.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "adapter/adapter_state.h"
#include "adapter/game_log.h"
#include "adapter/interface_output.h"
#include "platform/system_time.h"

namespace {

constexpr std::array<std::string_view, 3> USAGE_LINES = {
    "usage: Folivant [-log] [-cf command_file] engine-path engine-commands\n",
    "examples: Folivant \"c:\\my chess\\ruminor.exe\" \"hashsize=40000\"\n",
    "          Folivant \"remote:192.168.0.10:4001\"\n",
};

bool equals_case_blind(std::string_view text, std::string_view option)
{
    if (text.size() != option.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(option[i]))) {
            return false;
        }
    }
    return true;
}

// A folder opens like a file but cannot be read: find that out before the engine starts.
bool readable(std::FILE* stream)
{
    const int first = std::fgetc(stream);
    if (first == EOF) {
        // An empty file also gives EOF but without an error, so it counts as readable. Otherwise
        // the byte goes back, or the first command would lose its first letter.
        return std::ferror(stream) == 0;
    }
    return std::ungetc(first, stream) != EOF;
}

}  // namespace

void print_usage()
{
    for (std::string_view line : USAGE_LINES) {
        write_to_interface(line);
    }
}

OptionsResult read_options(std::span<char* const> arguments)
{
    std::size_t next = 0;
    // Stops at the first argument without a leading '-', an empty one included; unknown options
    // are passed over. For "-log -cf setup.txt engine" next ends at 3, since "-cf" also consumes
    // its file name.
    for (; next < arguments.size() && arguments[next][0] == '-'; ++next) {
        const std::string_view option = arguments[next];
        if (equals_case_blind(option, "-log")) {
            if (!log_file) {
                log_file = open_game_log(local_time_now());
            }
        } else if (equals_case_blind(option, "-cf")) {
            if (next + 1 >= arguments.size()) {
                print_usage();
                return {next, -1};
            }
            const char* name = arguments[++next];
            // A repeated "-cf" replaces the earlier file, which reset closes.
            command_file.reset(std::fopen(name, "r"));
            if (!command_file || !readable(command_file.get())) {
                command_file.reset();
                write_to_interface(std::string("cannot open commands file: ") + name + "\n");
                return {next, -1};
            }
        } else if (equals_case_blind(option, "-?")) {
            print_usage();
            return {next, 0};
        }
    }
    return {next, std::nullopt};
}

void send_engine_commands(EngineLink& link, std::span<char* const> commands)
{
    for (const char* command : commands) {
        send_to_engine(link, command);
        send_to_engine(link, "\n");
    }
    if (!command_file) {
        return;
    }
    std::array<char, COMMAND_FILE_LINE_SIZE> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), command_file.get()) != nullptr) {
        send_to_engine(link, line.data());
        send_to_engine(link, "\n");
    }
    // Closes the file as soon as its commands are sent.
    command_file.reset();
}
