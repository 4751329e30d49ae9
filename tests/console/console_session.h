#pragma once
// Running the real kestrova-console over pipes, as a person's typed answers would reach it.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_run.h"

// Generous: the sanitizer build is slow, and every engine move is a search.
constexpr auto CONSOLE_TIMEOUT = std::chrono::seconds(300);

struct ConsoleRun : ProgramRun {
    std::size_t count(char c) const { return static_cast<std::size_t>(std::count(output.begin(), output.end(), c)); }
    bool shows(std::string_view text) const { return output.find(text) != std::string::npos; }
};

// The program is started through env, without a shell, to give it its locale.
constexpr const char* CONSOLE_LAUNCHER = "/usr/bin/env";

// The launcher's arguments: the locale as LANG and LC_ALL, then the program.
inline std::vector<std::string> console_arguments(std::string_view locale)
{
    const std::string setting(locale);
    return {"LANG=" + setting, "LC_ALL=" + setting, KESTROVA_CONSOLE_BINARY};
}

// The program running under `locale`.
inline ChildProcess start_console(std::string_view locale = "C.UTF-8")
{
    return ChildProcess(CONSOLE_LAUNCHER, console_arguments(locale));
}

// Starts the program, writes `input`, closes its input and collects everything until it ends.
inline ConsoleRun run_console(std::string_view input, std::string_view locale = "C.UTF-8")
{
    return ConsoleRun{run_program(CONSOLE_LAUNCHER, console_arguments(locale), input, CONSOLE_TIMEOUT)};
}
