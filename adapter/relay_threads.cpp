#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "adapter/engine_link.h"
#include "adapter/interface_output.h"
#include "platform/trace_sink.h"

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr std::string_view FROM_ENGINE_TRACE = "->: ";
constexpr std::string_view TO_ENGINE_TRACE = "<-: ";
// The engine's output is read in pieces of this size: nothing else reads that pipe.
constexpr std::size_t ENGINE_READ_SIZE = 64 * 1024;
// An engine line that grows this long without a line end goes out as it stands, and the rest
// after it: the only lines the interface gets split.
constexpr std::size_t LONG_LINE_BOUND = 8 * 1024 * 1024;

// Engine lines go out by their length, never as a format, so "%" and NUL bytes pass unchanged;
// several whole lines that arrived together go out in one write. False when the interface is
// gone, or the write was given up (folivant is ending).
bool pass_to_interface(const EngineLink& link, std::string_view lines)
{
    if (trace_enabled()) {
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = std::min(lines.find('\n', start), lines.size() - 1);
            trace_text(FROM_ENGINE_TRACE, lines.substr(start, end + 1 - start));
            start = end + 1;
        }
    }
    const std::unique_lock<std::mutex> turn = take_interface_turn();
    return write_in_turn(lines, link.interface_write_stop.get());
}

bool begins_with(std::string_view line, std::string_view command)
{
    return line.substr(0, command.size()) == command;
}

// Where the lines in `text` that can go out now end: after the last line end, the first
// `searched_from` bytes holding none; all of it when an unfinished line reached the bound.
std::size_t complete_part(std::string_view text, std::size_t searched_from)
{
    const std::size_t last_end = text.substr(searched_from).rfind('\n');
    if (last_end != std::string_view::npos) {
        return searched_from + last_end + 1;
    }
    return text.size() >= LONG_LINE_BOUND ? text.size() : 0;
}

// Copies the engine's output to the interface until the engine ends or the link is stopped:
// each line the moment its line end arrives, whole, in one turn at the interface; a piece
// without line end is held, without holding the turn, until its end arrives. Only a line that
// reaches LONG_LINE_BOUND without an end goes out in pieces. Once the interface is gone the
// output is still read, so the engine is never stopped by a full pipe.
void copy_engine_output(EngineLink& link)
{
    std::vector<char> text(ENGINE_READ_SIZE);
    std::size_t held = 0;  // bytes of an unfinished line at the front of `text`
    bool interface_gone = false;
    const int source = engine_output_descriptor(link);
    while (!link.output_stop.raised()) {
        text.resize(std::max(text.size(), held + ENGINE_READ_SIZE));
        std::size_t got = 0;
        const ReadResult result = read_some(source, std::span<char>(text.data() + held, ENGINE_READ_SIZE), got,
                                            link.output_stop.descriptor());
        if (result != ReadResult::DATA) {
            return;
        }
        const std::size_t ready = complete_part(std::string_view(text.data(), held + got), held);
        if (ready > 0 && !interface_gone) {
            interface_gone = !pass_to_interface(link, std::string_view(text.data(), ready));
        }
        held = held + got - ready;
        std::memmove(text.data(), text.data() + ready, held);
    }
}

// Copies the interface's input to the engine byte by byte, each byte sent the moment it
// arrives, until a line begins with "new" or "quit", the input ends or the link is stopped.
// Nothing after the line end of that last line is read.
void relay_interface_input(EngineLink& link)
{
    std::array<char, RELAY_LINE_SIZE> line{};
    std::size_t used = 0;
    const int target = engine_input_descriptor(link);
    while (link.alive) {
        char byte = 0;
        const ReadResult result = read_byte(STANDARD_INPUT, byte, link.input_stop.descriptor());
        if (!link.alive || result != ReadResult::DATA) {
            return;
        }
        if (!write_all(target, std::string_view(&byte, 1), link.input_stop.descriptor()) && link.is_remote) {
            return;
        }
        // Only the trace and the command test use the buffer: a longer line is cut there.
        if (used < line.size()) {
            line[used++] = byte;
        }
        if (byte != '\n') {
            continue;
        }
        const std::string_view text(line.data(), used);
        trace_text(TO_ENGINE_TRACE, text);
        if (begins_with(text, "new")) {
            link.new_seen = true;
            return;
        }
        if (begins_with(text, "quit")) {
            return;
        }
        used = 0;
    }
}

}  // namespace

void engine_output_thread(EngineLink& link)
{
    copy_engine_output(link);
    link.output_ended.raise();
}

void input_relay_thread(EngineLink& link)
{
    relay_interface_input(link);
    link.input_ended.raise();
}
