#pragma once
// A TCP listener on 127.0.0.1 with a port the system picks, standing in for an engine that
// waits for folivant to connect; every wait has a deadline.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

class LoopbackListener {
public:
    using Clock = std::chrono::steady_clock;

    LoopbackListener()
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        close_connection();
        if (listener_ >= 0) {
            close(listener_);
        }
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // 0 when the listener could not be set up.
    std::uint16_t port() const { return port_; }

    // Stops listening: a connection to the port is then refused.
    void stop_listening()
    {
        if (listener_ >= 0) {
            close(listener_);
            listener_ = -1;
        }
    }

    // Takes the next connection; false when none arrives within `timeout`.
    bool accept_connection(std::chrono::milliseconds timeout)
    {
        pollfd watched{listener_, POLLIN, 0};
        if (listener_ < 0 || poll(&watched, 1, static_cast<int>(timeout.count())) != 1) {
            return false;
        }
        connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return connection_ >= 0;
    }

    // True when a connection is waiting to be accepted right now.
    bool connection_waiting()
    {
        pollfd watched{listener_, POLLIN, 0};
        return listener_ >= 0 && poll(&watched, 1, 0) == 1;
    }

    int connection() const { return connection_; }

    // Reads from the accepted connection until `bytes` bytes arrived, it ends or no byte arrived
    // for `idle_timeout` (a slow sender is waited for while it makes progress);
    // `pause_each_read` makes a slow reader.
    std::string read_bytes(std::size_t bytes, std::chrono::milliseconds idle_timeout,
                           std::chrono::microseconds pause_each_read = {})
    {
        std::string received;
        Clock::time_point deadline = Clock::now() + idle_timeout;
        char buffer[4096];
        while (received.size() < bytes && Clock::now() < deadline) {
            pollfd watched{connection_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (poll(&watched, 1, static_cast<int>(left.count()) + 1) != 1) {
                continue;
            }
            const ssize_t got = read(connection_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(got));
            deadline = Clock::now() + idle_timeout;
            if (pause_each_read.count() > 0) {
                usleep(static_cast<useconds_t>(pause_each_read.count()));
            }
        }
        return received;
    }

    // True when the peer closes the accepted connection within `timeout` (what was sent before
    // the close is read and dropped).
    bool peer_closes(std::chrono::milliseconds timeout)
    {
        const Clock::time_point deadline = Clock::now() + timeout;
        char buffer[4096];
        while (Clock::now() < deadline) {
            pollfd watched{connection_, POLLIN, 0};
            if (poll(&watched, 1, 20) == 1 && read(connection_, buffer, sizeof buffer) <= 0) {
                return true;
            }
        }
        return false;
    }

    void close_connection()
    {
        if (connection_ >= 0) {
            close(connection_);
            connection_ = -1;
        }
    }

private:
    int listener_ = -1;
    int connection_ = -1;
    std::uint16_t port_ = 0;
};
