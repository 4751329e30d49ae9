#pragma once
// folivant's standard output, which two threads write: the main thread its own lines, the
// engine-output thread the engine's. Whoever writes holds a turn that the other waits for, so a
// line of one is never torn by a line of the other.

#include <mutex>
#include <string_view>

#include "platform/fd_io.h"

// Waits until the other writer's turn is over and takes one; writes made in it come out
// together (a line too long to be written at once is written in pieces within one turn).
std::unique_lock<std::mutex> take_interface_turn();

// Writes every byte of `text` in the turn the caller holds; false when the interface is gone or
// `stop` was raised while it waited for room.
bool write_in_turn(std::string_view text, int stop = NO_STOP);

// The main thread's writes: each in a turn of its own. It ends, like every wait of the other
// writer, when folivant is asked to end, so neither waits for the other past that request.
bool write_to_interface(std::string_view text);
