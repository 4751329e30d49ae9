/*
 * Turns events into descriptors that a poll can wait on: an eventfd whose nonzero counter is the
 * raised state, an epoll set that is readable when a watched descriptor is, and a signalfd for
 * termination signals. The number taken from the signalfd can be handed to the function that ends
 * the process by that signal.
 */
#include "platform/stop_signal.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <csignal>
#include <cstdlib>

namespace {

sigset_t termination_set()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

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
    // One read takes the whole count, so three raises need one clear; at zero the non-blocking
    // read fails at once instead of waiting.
    [[maybe_unused]] const ssize_t got = read(event_.get(), &count, sizeof count);
}

bool StopSignal::raised() const
{
    pollfd watched{event_.get(), POLLIN, 0};
    return poll(&watched, 1, 0) > 0;
}

UniqueFd either_readable(int first, int second)
{
    UniqueFd watcher(epoll_create1(EPOLL_CLOEXEC));
    for (const int watched : {first, second}) {
        epoll_event readable{};
        readable.events = EPOLLIN;
        readable.data.fd = watched;
        if (watcher.valid() && watched >= 0 && epoll_ctl(watcher.get(), EPOLL_CTL_ADD, watched, &readable) != 0) {
            // If either descriptor can't be added, the caller gets an invalid watcher, not one
            // that misses a reason to wake.
            watcher.reset();
        }
    }
    return watcher;
}

UniqueFd watch_termination_signals()
{
    const sigset_t signals = termination_set();
    UniqueFd descriptor(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
    if (descriptor.valid()) {
        // Without the block the signals would still take their default action instead of waiting
        // in the descriptor.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    }
    return descriptor;
}

int take_termination_signal(int descriptor)
{
    signalfd_siginfo arrived{};
    if (descriptor < 0 || read(descriptor, &arrived, sizeof arrived) != static_cast<ssize_t>(sizeof arrived)) {
        return 0;
    }
    return static_cast<int>(arrived.ssi_signo);
}

void end_by_signal(int signal_number)
{
    std::signal(signal_number, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal_number);
    // The default action must be back before this, since a pending signal is delivered as soon as
    // it is unblocked.
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    raise(signal_number);
    std::_Exit(128 + signal_number);
}
