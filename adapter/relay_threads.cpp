#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "adapter/engine_link.h"
#include "platform/trace_sink.h"

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr std::string_view FROM_ENGINE_TRACE = "->: ";
constexpr std::string_view TO_ENGINE_TRACE = "<-: ";

// Engine text goes out by its length, never as a format, so "%" and NUL bytes pass unchanged.
void pass_to_interface(const EngineLink& link, std::string_view text)
{
    trace_text(FROM_ENGINE_TRACE, text);
    write_all(STANDARD_OUTPUT, text, link.stop.descriptor());
}

bool begins_with(std::string_view line, std::string_view command)
{
    return line.substr(0, command.size()) == command;
}

// Copies the engine's output to the interface line by line until the engine ends or the link
// is stopped. A line longer than the buffer goes out in buffer-sized pieces, whole and in order.
void copy_engine_output(EngineLink& link)
{
    std::array<char, RELAY_LINE_SIZE> line{};
    std::size_t used = 0;
    const int source = engine_output_descriptor(link);
    while (link.alive) {
        std::size_t got = 0;
        const ReadResult result =
            read_some(source, std::span<char>(line.data() + used, line.size() - used), got, link.stop.descriptor());
        if (!link.alive || result != ReadResult::DATA) {
            return;
        }
        std::size_t line_start = 0;
        for (std::size_t i = used; i < used + got; ++i) {
            if (line[i] == '\n') {
                pass_to_interface(link, std::string_view(line.data() + line_start, i + 1 - line_start));
                line_start = i + 1;
            }
        }
        used += got;
        if (line_start == 0 && used == line.size()) {
            pass_to_interface(link, std::string_view(line.data(), used));
            line_start = used;
        }
        std::memmove(line.data(), line.data() + line_start, used - line_start);
        used -= line_start;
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
