#pragma once
// One whole run of a program over pipes: all its input written at once and its input closed,
// then everything it wrote and how it ended.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process_harness.h"

struct ProgramRun {
    std::string output;
    std::string errors;
    std::optional<ExitStatus> status;

    bool ended_with_status_zero() const { return status && status->exited && status->code == 0; }
};

// Starts `program` with `arguments`, writes `input`, closes its input and collects everything
// until it ends or `timeout` passes; an empty run when the program does not start.
inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                              std::string_view input, std::chrono::seconds timeout)
{
    ChildProcess child(program, arguments);
    ProgramRun run;
    if (!child.started()) {
        return run;
    }
    child.write(input);
    child.close_input();
    child.read_to_end(timeout);
    run.status = child.wait_for_exit(timeout);
    run.output = child.output();
    run.errors = child.errors();
    return run;
}
