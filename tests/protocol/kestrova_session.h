#pragma once
// Talking to the real kestrova program over pipes, as an xboard interface would.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_run.h"

// Everything kestrova prints at start-up, the prompt included.
inline const std::string GREETING =
    "\nHello, I am Kestrova!\n"
    "version 1.06 QV 07-09-2010\n\n"
    "This chess engine only works with a \n"
    "winboard compatible chess interface.\n\n"
    "Type `quit' or `exit' to terminate.\n\n"
    "> ";

inline const std::string FEATURE_LINE =
    "feature colors=1 myname=\"Kestrova QV 1.06 by Varnholt\" time=1 pause=0 variants=\"normal\" "
    "sigint=0 sigterm=0 name=1 reuse=0 playother=1 variant=1 setboard=1 draw=1 done=1\n";

inline const std::string GOODBYE = "\nKestrova says 'Do widzenia!' {goodbye}\n";

// Generous: the sanitizer build is slow, and thinking tests search.
constexpr auto SESSION_TIMEOUT = std::chrono::seconds(300);

struct SessionRecord : ProgramRun {
    // The output behind the greeting (the whole output when the greeting is missing).
    std::string replies() const
    {
        return output.compare(0, GREETING.size(), GREETING) == 0 ? output.substr(GREETING.size()) : output;
    }
};

// Starts `program` with `arguments`, writes `input`, closes its input and collects everything
// until it ends.
inline SessionRecord run_session(const std::string& program, const std::vector<std::string>& arguments,
                                 std::string_view input)
{
    return SessionRecord{run_program(program, arguments, input, SESSION_TIMEOUT)};
}

// The same for kestrova itself.
inline SessionRecord run_kestrova(std::string_view input) { return run_session(KESTROVA_BINARY, {}, input); }
