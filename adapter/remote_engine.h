#pragma once
// An engine that already listens on a TCP port: "remote:" (any case), blanks, then a host
// token "[scheme://]host[:port]". The connection carries plain protocol text without any
// authentication, as the peer speaks it: for trusted networks only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adapter/engine_link.h"
#include "platform/fd_io.h"

constexpr std::uint16_t DEFAULT_REMOTE_PORT = 514;
constexpr std::size_t MAX_HOST_TOKEN_LENGTH = 127;

// A host token taken apart: the host, and the text after its first colon when there is one.
struct HostSpec {
    std::string host;
    std::optional<std::string> port_text;
};

// True when the engine argument begins with "remote:" in any case.
bool is_remote_engine_argument(std::string_view engine_argument);

// Connects the link to the engine the argument names: 0 (socket stored; is_remote,
// winsock_started and alive set); -1 when the argument does not begin with "remote:"; -2 when
// the host token is longer than MAX_HOST_TOKEN_LENGTH, names no valid host or port, or the
// connection cannot be made.
std::int32_t connect_remote_engine(EngineLink& link, std::string_view engine_argument);

// A socket connected to the host token's host and port (`default_port` when it names none);
// invalid when the token's port or host is not valid or the connection fails.
UniqueFd tcp_open(std::string_view host_text, std::uint16_t default_port);

// Drops everything up to and including the first "://", then splits at the first colon.
HostSpec split_host_spec(std::string_view host_text);

// The port a text names: its leading decimal digits, 1 to 65535; nothing when there are no
// digits or the number is out of range.
std::optional<std::uint16_t> read_port(std::string_view text);

// The host's IPv4 address in network byte order: a host beginning with a digit is read as a
// dotted address and never looked up; any other host is looked up by name. 0 when none.
std::uint32_t resolve_host(const std::string& host);

// A socket connected to the address (network byte order) and port; invalid on failure.
UniqueFd tcp_connect(std::uint32_t address, std::uint16_t port);

// Sends the whole text on the socket: 0 when every byte went out, 1 otherwise (also when `stop`
// became readable while the send waited for room).
std::int32_t tcp_send_text(int socket, std::string_view text, int stop = NO_STOP);
