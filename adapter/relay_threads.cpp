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

// Engine lines go out by their length, never as a format, so "%" and NUL bytes pass unchanged;
// several whole lines that arrived together go out in one write.
void pass_to_interface(const EngineLink& link, std::string_view lines)
{
    if (trace_enabled()) {
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = std::min(lines.find('\n', start), lines.size() - 1);
            trace_text(FROM_ENGINE_TRACE, lines.substr(start, end + 1 - start));
            start = end + 1;
        }
    }
    write_in_turn(lines, link.stop.descriptor());
}

bool begins_with(std::string_view line, std::string_view command)
{
    return line.substr(0, command.size()) == command;
}

// Copies the engine's output to the interface until the engine ends or the link is stopped:
// each line the moment its line end arrives, a piece without line end held back until it does.
// A held piece never grows past RELAY_LINE_SIZE: a longer line goes out in pieces of that size,
// whole and in order, all in one turn at the interface. What was read is always passed on, so
// an engine that ended has all it wrote relayed once its output is read to the end.
void copy_engine_output(EngineLink& link)
{
    std::vector<char> text(ENGINE_READ_SIZE + RELAY_LINE_SIZE);
    std::size_t held = 0;  // bytes of an unfinished line at the front of `text`
    std::unique_lock<std::mutex> turn;  // held from a long line's first piece to its end
    const int source = engine_output_descriptor(link);
    while (!link.stop.raised()) {
        std::size_t got = 0;
        const ReadResult result =
            read_some(source, std::span<char>(text.data() + held, ENGINE_READ_SIZE), got, link.stop.descriptor());
        if (result != ReadResult::DATA) {
            return;
        }
        const std::string_view all(text.data(), held + got);
        std::size_t lines_end = all.rfind('\n');
        lines_end = lines_end == std::string_view::npos ? 0 : lines_end + 1;
        while (all.size() - lines_end >= RELAY_LINE_SIZE) {
            lines_end += RELAY_LINE_SIZE;
        }
        if (lines_end > 0) {
            if (!turn.owns_lock()) {
                turn = take_interface_turn();
            }
            pass_to_interface(link, all.substr(0, lines_end));
            if (all[lines_end - 1] == '\n') {
                turn.unlock();
            }
        }
        held = all.size() - lines_end;
        std::memmove(text.data(), text.data() + lines_end, held);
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
        const ReadResult result = read_byte(STANDARD_INPUT, byte, link.stop.descriptor());
        if (!link.alive || result != ReadResult::DATA) {
            return;
        }
        if (!write_all(target, std::string_view(&byte, 1), link.stop.descriptor()) && link.is_remote) {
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
