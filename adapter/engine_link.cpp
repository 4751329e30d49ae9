#include "adapter/engine_link.h"

#include <array>

#include "adapter/remote_engine.h"
#include "platform/command_line.h"
#include "platform/tcp.h"

namespace {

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

bool child_has_ended(const EngineLink& link)
{
    const std::array<int, 1> watched{link.process_handle.exit_descriptor()};
    return link.process_handle.valid() && watched[0] >= 0 && wait_for_any(watched, 0) == 0;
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
        tcp_send_text(link.socket.get(), text);
    } else {
        write_all(link.to_engine.get(), text);
    }
}

void finish_engine_output(EngineLink& link)
{
    if (!link.output_thread.joinable()) {
        return;
    }
    const std::array<int, 1> watched{link.output_ended.descriptor()};
    wait_for_any(watched, ENGINE_EXIT_WAIT_MS);
}

void close_engine_link(EngineLink& link)
{
    link.alive = false;
    if (child_has_ended(link)) {
        finish_engine_output(link);
    }
    link.stop.raise();
    join_stopped_thread(link.input_thread, link.input_ended);
    join_stopped_thread(link.output_thread, link.output_ended);
    // Only now that no thread reads it may the socket go.
    shutdown_and_close(link.socket);
    // Closing its input is the end of the game for a child engine.
    link.to_engine.reset();
    link.from_engine.reset();
    if (link.process_handle.valid() && !link.process_handle.wait_for_exit(ENGINE_EXIT_WAIT_MS)) {
        link.process_handle.kill_and_reap();
    }
    link.is_remote = false;
    link.winsock_started = false;
    link.new_seen = false;
    link.stop.clear();
    link.output_ended.clear();
    link.input_ended.clear();
}
