#include "adapter/engine_link.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "adapter/remote_engine.h"
#include "platform/command_line.h"
#include "platform/tcp.h"

namespace {

using Clock = std::chrono::steady_clock;

// Joins a thread that was told to stop, once it has said it ended; a thread that does not end in
// time is left to the process exit rather than waited for without bound.
void join_stopped_thread(std::thread& thread, const StopSignal& ended)
{
    if (!thread.joinable()) {
        return;
    }
    const std::array<int, 1> watched{ended.descriptor()};
    if (wait_for_any(watched, RELAY_JOIN_WAIT_MS) == 0) {
        thread.join();
    } else {
        thread.detach();
    }
}

int milliseconds_left(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Waits, until `deadline` at most, for the engine-output thread to read the engine's output to
// its end (the engine ended or closed it) and pass it on.
void wait_for_last_engine_lines(const EngineLink& link, Clock::time_point deadline)
{
    if (link.output_thread.joinable()) {
        const std::array<int, 1> watched{link.output_ended.descriptor()};
        wait_for_any(watched, milliseconds_left(deadline));
    }
}

}  // namespace

int engine_input_descriptor(const EngineLink& link)
{
    return link.is_remote ? link.socket.get() : link.to_engine.get();
}

int engine_output_descriptor(const EngineLink& link)
{
    return link.is_remote ? link.socket.get() : link.from_engine.get();
}

std::string split_engine_path(std::string_view engine_argument)
{
    return resolve_command(engine_argument).folder;
}

std::int32_t spawn_engine(EngineLink& link, std::string_view engine_argument)
{
    const ResolvedCommand command = resolve_command(engine_argument);
    SpawnedChild child;
    switch (spawn_with_pipes({command.program, command.arguments, command.folder}, child)) {
    case SpawnError::OUTPUT_PIPE:
        return -1;
    case SpawnError::INPUT_PIPE:
        return -3;
    case SpawnError::START:
        return -5;
    case SpawnError::NONE:
        break;
    }
    link.process_handle = std::move(child.process);
    link.to_engine = std::move(child.to_child);
    link.from_engine = std::move(child.from_child);
    link.alive = true;
    return 0;
}

std::int32_t connect_engine(EngineLink& link, std::string_view engine_argument)
{
    close_engine_link(link);
    if (is_remote_engine_argument(engine_argument)) {
        return connect_remote_engine(link, engine_argument);
    }
    return spawn_engine(link, engine_argument);
}

void send_to_engine(EngineLink& link, std::string_view text)
{
    if (!link.alive) {
        return;
    }
    if (link.is_remote) {
        tcp_send_text(link.socket.get(), text, link.end_request);
    } else {
        write_all(link.to_engine.get(), text, link.end_request);
    }
}

void close_engine_link(EngineLink& link)
{
    link.alive = false;
    link.input_stop.raise();
    join_stopped_thread(link.input_thread, link.input_ended);
    const Clock::time_point grace_end = Clock::now() + std::chrono::milliseconds(ENGINE_EXIT_WAIT_MS);
    // Closing its input is the end of the game for a child engine. Many write a last word then
    // (statistics, a goodbye), and a closed output would kill them with SIGPIPE at that write.
    link.to_engine.reset();
    if (link.process_handle.valid()) {
        wait_for_last_engine_lines(link, grace_end);
    }
    link.output_stop.raise();
    join_stopped_thread(link.output_thread, link.output_ended);
    // Only now that no thread reads it may the socket go.
    shutdown_and_close(link.socket);
    link.from_engine.reset();
    link.interface_write_stop.reset();
    if (link.process_handle.valid() && !link.process_handle.wait_for_exit(milliseconds_left(grace_end))) {
        link.process_handle.kill_and_reap();
    }
    link.is_remote = false;
    link.winsock_started = false;
    link.new_seen = false;
    link.input_stop.clear();
    link.output_stop.clear();
    link.output_ended.clear();
    link.input_ended.clear();
}
