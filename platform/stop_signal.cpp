#include "platform/stop_signal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

StopSignal::StopSignal() : event_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void StopSignal::raise()
{
    const std::uint64_t one = 1;
    // The counter only saturates after 2^64 - 2 raises; a full counter is still raised.
    [[maybe_unused]] const ssize_t written = write(event_.get(), &one, sizeof one);
}

void StopSignal::clear()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(event_.get(), &count, sizeof count);
}

bool StopSignal::raised() const
{
    pollfd watched{event_.get(), POLLIN, 0};
    return poll(&watched, 1, 0) > 0;
}
