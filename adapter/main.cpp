// folivant: stands between a chess interface and a real engine, answers from the opening book
// while the game is in it and hands the game to the engine from the first position it does not
// know.

#include <csignal>
#include <cstdio>
#include <span>
#include <string_view>

#include "adapter/adapter_state.h"
#include "adapter/book_moves.h"
#include "adapter/command_loop.h"
#include "adapter/start_up.h"
#include "platform/random15.h"
#include "platform/stop_signal.h"
#include "platform/system_time.h"
#include "platform/trace_sink.h"

namespace {

constexpr std::int32_t START_FAILED = -1;
constexpr const char* TRACE_VARIABLE = "FOLIVANT_TRACE";

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // A dead engine shows as a failed write; the interface's interrupts are not for us.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    open_trace_sink(TRACE_VARIABLE);
    // Before any thread starts, so that every thread leaves these signals to the main loop.
    termination_signals = watch_termination_signals();

    const std::span<char* const> arguments(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    const OptionsResult options = read_options(arguments);
    if (options.exit_status) {
        return *options.exit_status;
    }
    const bool named = options.next_argument < arguments.size();
    const std::string_view engine_argument = named ? arguments[options.next_argument] : DEFAULT_ENGINE;
    if (connect_engine(engine_link, engine_argument) != 0 || !engine_link.alive) {
        close_engine_link(engine_link);
        return START_FAILED;
    }
    engine_link.end_request = termination_signals.get();
    send_engine_commands(engine_link, named ? arguments.subspan(options.next_argument + 1) : arguments.subspan(0, 0));
    if (start_output_thread(engine_link) != 0) {
        engine_link.alive = false;
        close_engine_link(engine_link);
        return START_FAILED;
    }
    seed_random15(static_cast<std::uint32_t>(calendar_time_seconds()));
    open_book();
    run_command_loop();
    // Ended from outside: the engine is gone now, and folivant ends as that signal ends a program.
    if (const int signal_number = take_termination_signal(termination_signals.get())) {
        end_by_signal(signal_number);
    }
    return 0;
}
