/*
 * Reads, writes and waits on file descriptors, with blocking that a second descriptor, `stop`, can
 * interrupt. Before each read or write, wait_ready polls both descriptors; with NO_STOP it skips
 * the poll and the call itself does the blocking. read_line builds on read_byte and that on
 * read_some, so the three share one treatment of stops, ends and errors. UniqueFd closes the
 * descriptor it owns when it is given another.
 */
#include "platform/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

namespace {

// A pipe with POLLOUT set takes PIPE_BUF bytes without blocking.
constexpr std::size_t WRITE_PIECE = PIPE_BUF;

enum class Readiness : std::uint8_t { READY, STOPPED, FAILED };

// Waits until `descriptor` has the `events` or `stop` becomes readable; the descriptor wins a tie
// so that data already there is never lost to a stop.
Readiness wait_ready(int descriptor, short events, int stop)
{
    if (stop == NO_STOP) {
        return Readiness::READY;
    }
    std::array<pollfd, 2> watched{{{descriptor, events, 0}, {stop, POLLIN, 0}}};
    for (;;) {
        const int ready = poll(watched.data(), watched.size(), -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return Readiness::FAILED;
        }
        // Any event counts, hang-up and error included, so that the read or write that follows
        // reports the condition itself.
        if (watched[0].revents != 0) {
            return Readiness::READY;
        }
        // The poll has no timeout, so with nothing on the descriptor the event must be on `stop`.
        return Readiness::STOPPED;
    }
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        // `other` is emptied before the old descriptor is closed, so the two objects never own the
        // same one.
        reset(other.release());
    }
    return *this;
}

int UniqueFd::release()
{
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

void UniqueFd::reset(int descriptor)
{
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
    descriptor_ = descriptor;
}

ReadResult read_some(int descriptor, std::span<char> buffer, std::size_t& count, int stop)
{
    count = 0;
    for (;;) {
        switch (wait_ready(descriptor, POLLIN, stop)) {
        case Readiness::STOPPED:
            return ReadResult::STOPPED;
        case Readiness::FAILED:
            return ReadResult::FAILED;
        case Readiness::READY:
            // Leaves only the switch; the read below follows.
            break;
        }
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        if (got > 0) {
            count = static_cast<std::size_t>(got);
            return ReadResult::DATA;
        }
        if (got == 0) {
            return ReadResult::END;
        }
        if (errno != EINTR && errno != EAGAIN) {
            // A connection reset by the peer is reported as an ordinary end of input.
            return errno == ECONNRESET ? ReadResult::END : ReadResult::FAILED;
        }
    }
}

ReadResult read_byte(int descriptor, char& byte, int stop)
{
    std::size_t count = 0;
    return read_some(descriptor, std::span<char>(&byte, 1), count, stop);
}

ReadResult read_line(int descriptor, char* line, std::size_t capacity, std::size_t& length, int stop)
{
    length = 0;
    // One place is kept for the terminating zero, so a capacity of 8 takes at most 7 bytes and a
    // longer line arrives in pieces. The capacity must be at least 1.
    while (length + 1 < capacity) {
        char byte = 0;
        // Reading single bytes leaves everything after the newline in the descriptor for the next
        // reader.
        const ReadResult result = read_byte(descriptor, byte, stop);
        if (result != ReadResult::DATA) {
            line[length] = '\0';
            // An unfinished last line still counts as data, and the next call meets the end or
            // failure again. A stop is reported even when bytes were read; they remain in `line`.
            return length > 0 && result != ReadResult::STOPPED ? ReadResult::DATA : result;
        }
        line[length++] = byte;
        if (byte == '\n') {
            break;
        }
    }
    line[length] = '\0';
    return ReadResult::DATA;
}

bool write_all(int descriptor, std::string_view bytes, int stop)
{
    while (!bytes.empty()) {
        if (wait_ready(descriptor, POLLOUT, stop) != Readiness::READY) {
            return false;
        }
        // With a stop descriptor each write is kept to what a ready pipe takes without blocking,
        // so that the next poll can notice a stop.
        const std::size_t piece = stop == NO_STOP ? bytes.size() : std::min(bytes.size(), WRITE_PIECE);
        const ssize_t written = write(descriptor, bytes.data(), piece);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        // A write may take only part of the piece; the loop goes on with the rest. After a false
        // result, some bytes may therefore already be out.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int wait_for_any(std::span<const int> descriptors, int timeout_ms)
{
    constexpr std::size_t MAX_WATCHED = 8;
    std::array<pollfd, MAX_WATCHED> watched{};
    // Descriptors beyond the first MAX_WATCHED are not watched.
    const std::size_t count = std::min(descriptors.size(), MAX_WATCHED);
    for (std::size_t i = 0; i < count; ++i) {
        watched[i] = {descriptors[i], POLLIN, 0};
    }
    for (;;) {
        const int ready = poll(watched.data(), count, timeout_ms);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A timeout and a failed poll give the same answer, -1.
        if (ready <= 0) {
            return -1;
        }
        // When several are ready at once, the lowest index wins, so the caller's order sets the
        // priority.
        for (std::size_t i = 0; i < count; ++i) {
            if (watched[i].revents != 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
}
