#pragma once
// Running the real kestrova-console over pipes, as a person's typed answers would reach it.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/process_harness.h"

// Generous: the sanitizer build is slow, and every engine move is a search.
constexpr auto CONSOLE_TIMEOUT = std::chrono::seconds(300);

struct ConsoleRun {
    std::string output;
    std::string errors;
    std::optional<ExitStatus> status;

    bool ended_with_status_zero() const { return status && status->exited && status->code == 0; }
    std::size_t count(char c) const { return static_cast<std::size_t>(std::count(output.begin(), output.end(), c)); }
    bool shows(std::string_view text) const { return output.find(text) != std::string::npos; }
};

// The program started under `locale` (LANG and LC_ALL), without a shell.
inline ChildProcess start_console(std::string_view locale = "C.UTF-8")
{
    const std::string setting(locale);
    return ChildProcess("/usr/bin/env", {"LANG=" + setting, "LC_ALL=" + setting, KESTROVA_CONSOLE_BINARY});
}

// Starts the program, writes `input`, closes its input and collects everything until it ends.
inline ConsoleRun run_console(std::string_view input, std::string_view locale = "C.UTF-8")
{
    ChildProcess child = start_console(locale);
    ConsoleRun run;
    if (!child.started()) {
        return run;
    }
    child.write(input);
    child.close_input();
    child.read_to_end(CONSOLE_TIMEOUT);
    run.status = child.wait_for_exit(CONSOLE_TIMEOUT);
    run.output = child.output();
    run.errors = child.errors();
    return run;
}
