/*
 * Resolves an address, connects a blocking socket to it and sends over it. Both look-ups return
 * the address in the byte order that the connect call takes, so it passes through unconverted;
 * only the port is swapped. Sending tries first and polls only when the socket's buffer is full,
 * so the stop descriptor is looked at only during that wait.
 */
#include "platform/tcp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

// An interrupted connect goes on by itself: wait for its outcome.
bool finish_interrupted_connect(int socket_fd)
{
    pollfd watched{socket_fd, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&watched, 1, -1);
    } while (ready < 0 && errno == EINTR);
    // Becoming writable only means the attempt is over; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t length = sizeof error;
    return ready == 1 && getsockopt(socket_fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Waits until the socket takes more bytes; false when `stop` became readable first (a stop of
// -1 is left out of the wait).
bool wait_for_room(int socket_fd, int stop)
{
    std::array<pollfd, 2> watched{{{socket_fd, POLLOUT, 0}, {stop, POLLIN, 0}}};
    for (;;) {
        const int ready = poll(watched.data(), watched.size(), -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // An error or hang-up on the socket also counts as room, so the next send reports the
        // failure. When both descriptors are ready, the socket wins.
        return ready > 0 && watched[0].revents != 0;
    }
}

}  // namespace

std::optional<std::uint32_t> parse_ipv4_address(const std::string& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1) {
        return std::nullopt;
    }
    return address.s_addr;
}

std::optional<std::uint32_t> lookup_ipv4_host(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the look-up from repeating each address per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answers) != 0 || answers == nullptr) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> found;
    for (const addrinfo* answer = answers; answer != nullptr && !found; answer = answer->ai_next) {
        if (answer->ai_family == AF_INET && answer->ai_addr != nullptr) {
            sockaddr_in ipv4{};
            // Copying the bytes out avoids reading the generic sockaddr through a pointer of
            // another type.
            std::memcpy(&ipv4, answer->ai_addr, sizeof ipv4);
            found = ipv4.sin_addr.s_addr;
        }
    }
    freeaddrinfo(answers);
    return found;
}

UniqueFd connect_ipv4_stream(std::uint32_t address, std::uint16_t port)
{
    UniqueFd socket_fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket_fd.valid()) {
        return socket_fd;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    if (connect(socket_fd.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
        (errno != EINTR || !finish_interrupted_connect(socket_fd.get()))) {
        socket_fd.reset();
    }
    return socket_fd;
}

bool send_all(int socket, std::string_view bytes, int stop)
{
    while (!bytes.empty()) {
        // MSG_DONTWAIT makes a full buffer return EAGAIN rather than block here, where `stop`
        // could not end the wait.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            // If 4 of 10 bytes went out, the next round sends the remaining 6.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait_for_room(socket, stop)) {
            return false;
        }
    }
    return true;
}

void shutdown_and_close(UniqueFd& socket)
{
    if (socket.valid()) {
        // Shutdown acts on the connection itself, even if another descriptor still refers to it.
        shutdown(socket.get(), SHUT_RDWR);
        socket.reset();
    }
}
