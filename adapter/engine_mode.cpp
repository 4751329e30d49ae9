#include <array>
#include <functional>
#include <span>
#include <system_error>

#include "adapter/engine_link.h"

namespace {

// Starts `entry` on the link in `thread`; false when the system cannot start a thread.
bool start_link_thread(std::thread& thread, void (*entry)(EngineLink&), EngineLink& link)
{
    try {
        thread = std::thread(entry, std::ref(link));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

}  // namespace

std::int32_t start_output_thread(EngineLink& link)
{
    if (!link.alive) {
        return -1;
    }
    link.output_ended.clear();
    link.interface_write_stop = either_readable(link.output_stop.descriptor(), link.end_request);
    return start_link_thread(link.output_thread, engine_output_thread, link) ? 0 : -3;
}

std::int32_t run_engine_mode(EngineLink& link)
{
    if (!link.alive) {
        return -1;
    }
    link.new_seen = false;
    link.input_ended.clear();
    if (!start_link_thread(link.input_thread, input_relay_thread, link)) {
        return -2;
    }
    // In this order, so that the first that ended counts: the engine's output, the relay, the
    // child process; and a request to end.
    constexpr int RELAY = 1;
    std::array<int, 4> ends{link.output_ended.descriptor(), link.input_ended.descriptor()};
    std::size_t watched = 2;
    if (link.process_handle.valid() && link.process_handle.exit_descriptor() >= 0) {
        ends[watched++] = link.process_handle.exit_descriptor();
    }
    if (link.end_request >= 0) {
        ends[watched++] = link.end_request;
    }
    // The close that follows any other end passes on the engine's last lines.
    if (wait_for_any(std::span<const int>(ends.data(), watched), -1) != RELAY) {
        return -1;
    }
    link.input_thread.join();
    send_to_engine(link, "new\n");
    return link.new_seen ? 0 : 1;
}
