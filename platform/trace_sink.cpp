/*
 * Appends debug texts to a file named by an environment variable. A single mutex guards the
 * descriptor and the attempt flag, while an atomic copy of the result answers trace_enabled
 * without the lock.
 */
#include "platform/trace_sink.h"

#include <fcntl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/fd_io.h"

namespace {

std::mutex sink_mutex;
UniqueFd sink;
bool sink_tried = false;
std::atomic<bool> sink_open{false};

}  // namespace

void open_trace_sink(const char* variable)
{
    const std::lock_guard<std::mutex> lock(sink_mutex);
    if (sink_tried) {
        return;
    }
    // Set before the attempt, so an unset variable or a failed open is final too.
    sink_tried = true;
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') {
        sink.reset(open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
        sink_open = sink.valid();
    }
}

bool trace_enabled()
{
    return sink_open;
}

void trace_text(std::string_view prefix, std::string_view text)
{
    const std::lock_guard<std::mutex> lock(sink_mutex);
    if (!sink.valid()) {
        return;
    }
    std::string record;
    record.reserve(prefix.size() + text.size());
    record.append(prefix).append(text);
    write_all(sink.get(), record);
}
