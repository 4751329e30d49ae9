#pragma once
// folivant's connection to the real engine: a child process on two pipes, or a TCP connection
// ("remote:"), with the engine-output thread that copies every engine line to the interface,
// engine mode with its input-relay thread, and the close of the link.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "platform/fd_io.h"
#include "platform/process.h"
#include "platform/stop_signal.h"

constexpr std::size_t RELAY_LINE_SIZE = 1024;
constexpr int ENGINE_EXIT_WAIT_MS = 3000;
// How long the close waits for a relay thread that was told to stop.
constexpr int RELAY_JOIN_WAIT_MS = 2000;

// One per run, owned by main. A relay thread blocked in a read or a write is woken through its
// stop; the threads raise their `*_ended` signals as they end, so that engine mode and the close
// can wait for them together with the child.
struct EngineLink {
    ProcessHandle process_handle;  // the child engine; none for a remote engine
    UniqueFd to_engine;            // write end of the engine's input pipe
    UniqueFd from_engine;          // read end of the engine's output pipe
    std::thread input_thread;      // the input relay while engine mode runs
    std::thread output_thread;     // the engine-output thread, for the whole run
    UniqueFd socket;               // a remote engine's connection: both directions
    bool is_remote = false;
    bool winsock_started = false;  // kept for the link's shape; sockets need no library start here
    std::atomic<bool> new_seen{false};
    std::atomic<bool> alive{false};
    // Readable when the adapter is asked to end; not owned. Every wait of the main thread on the
    // engine, and the engine-output thread's waits on the interface, end on it.
    int end_request = NO_STOP;

    StopSignal input_stop;          // raised by the close: the input relay ends
    StopSignal output_stop;         // raised by the close once the engine's last lines are in
    UniqueFd interface_write_stop;  // `output_stop` or `end_request`
    StopSignal output_ended;        // raised by the engine-output thread as it ends
    StopSignal input_ended;         // raised by the input relay thread as it ends
};

// Connects to the engine the argument names: "remote:" (any case) a TCP engine, else a child
// program. 0 on success (then `alive` is set), negative on failure.
std::int32_t connect_engine(EngineLink& link, std::string_view engine_argument);

// Starts the engine program as a child: 0, or -1 (output pipe), -3 (input pipe), -5 (start).
std::int32_t spawn_engine(EngineLink& link, std::string_view engine_argument);

// The folder the engine is started in: that of the program the argument names; empty when the
// program is looked up in PATH.
std::string split_engine_path(std::string_view engine_argument);

// Sends the text unchanged to the engine while the link is alive; a failure is not reported.
// A send that waits for the engine to read also ends on `end_request`.
void send_to_engine(EngineLink& link, std::string_view text);

// Starts the engine-output thread: 0; -1 when the link is not alive; -3 when it cannot start.
std::int32_t start_output_thread(EngineLink& link);

// Relays the interface's input to the engine until a line begins with "new" or "quit" or the
// input ends: 0 after "new"; 1 when the relay ended otherwise; -1 when the link is not alive, the
// engine ended first or `end_request` became readable; -2 when the relay thread cannot start.
// "new\n" is sent to the engine whenever the relay ended.
std::int32_t run_engine_mode(EngineLink& link);

// Stops the input relay and closes the engine's input. A child engine then has ENGINE_EXIT_WAIT_MS
// to end: meanwhile its output is still read and passed on, so it can write its last lines, and
// whatever it wrote reaches the interface. Then the engine-output thread is stopped, the
// connection closed, and a child still running is killed and reaped.
void close_engine_link(EngineLink& link);

// Thread entries.
void engine_output_thread(EngineLink& link);
void input_relay_thread(EngineLink& link);

// The descriptor that reaches the engine: the socket of a remote engine, else its input pipe.
int engine_input_descriptor(const EngineLink& link);
// The descriptor the engine's output arrives on.
int engine_output_descriptor(const EngineLink& link);
