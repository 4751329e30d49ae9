#pragma once
// IPv4 stream connections to a peer that listens: address reading and name look-up, connect,
// sending every byte, and the close. Addresses are 32-bit values in network byte order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fd_io.h"

// A dotted IPv4 address ("127.0.0.1", four decimal parts); nothing when the text is not one.
std::optional<std::uint32_t> parse_ipv4_address(const std::string& text);

// The first IPv4 address the system's name look-up gives for `name`; nothing when none.
std::optional<std::uint32_t> lookup_ipv4_host(const std::string& name);

// A new stream socket (closed on exec) connected to the address and port (host byte order);
// an invalid descriptor when it cannot be created or the connection fails.
UniqueFd connect_ipv4_stream(std::uint32_t address, std::uint16_t port);

// Sends every byte, going on after short sends and interruptions; false when the peer is gone
// or the send failed. A closed peer is a failure, never a signal. With a stop descriptor the wait
// for room also ends (false) when `stop` becomes readable.
bool send_all(int socket, std::string_view bytes, int stop = NO_STOP);

// Ends both directions of the connection, so the peer sees the end at once, and closes it.
// Stop every thread that reads the socket first: the close alone does not wake a reader.
void shutdown_and_close(UniqueFd& socket);
