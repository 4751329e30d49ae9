/*
 * Connects the engine link to an engine reached over TCP. connect_remote_engine checks the prefix,
 * cuts out the host token and passes it to tcp_open, which splits it, reads the port, resolves the
 * host and connects. Each step reports failure by an empty value, a zero address or an invalid
 * descriptor, and the link is written only once a valid socket exists, so a failed attempt leaves
 * it unchanged.
 */
#include "adapter/remote_engine.h"

#include <cctype>

#include "adapter/move_text.h"
#include "platform/tcp.h"

namespace {

constexpr std::string_view REMOTE_PREFIX = "remote:";
constexpr std::string_view SCHEME_END = "://";
constexpr std::uint32_t MAX_PORT = 65535;

constexpr std::int32_t NOT_REMOTE = -1;
constexpr std::int32_t CANNOT_CONNECT = -2;

// The host token: the bytes after "remote:" and its blanks, up to the next blank.
std::string_view host_token(std::string_view argument)
{
    // The argument must already have passed is_remote_engine_argument: substr throws when the text
    // is shorter than the prefix.
    std::string_view rest = argument.substr(REMOTE_PREFIX.size());
    std::size_t start = 0;
    while (start < rest.size() && is_blank_byte(rest[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < rest.size() && rest[end] != '\0' && !is_blank_byte(rest[end])) {
        ++end;
    }
    return rest.substr(start, end - start);
}

}  // namespace

bool is_remote_engine_argument(std::string_view engine_argument)
{
    if (engine_argument.size() < REMOTE_PREFIX.size()) {
        return false;
    }
    for (std::size_t i = 0; i < REMOTE_PREFIX.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(engine_argument[i])) != REMOTE_PREFIX[i]) {
            return false;
        }
    }
    return true;
}

HostSpec split_host_spec(std::string_view host_text)
{
    const std::size_t scheme = host_text.find(SCHEME_END);
    if (scheme != std::string_view::npos) {
        host_text.remove_prefix(scheme + SCHEME_END.size());
    }
    const std::size_t colon = host_text.find(':');
    if (colon == std::string_view::npos) {
        return HostSpec{std::string(host_text), std::nullopt};
    }
    return HostSpec{std::string(host_text.substr(0, colon)), std::string(host_text.substr(colon + 1))};
}

std::optional<std::uint16_t> read_port(std::string_view text)
{
    std::uint32_t port = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0; ++digits) {
        // The bound is tested after every digit, so port is at most 65535 before the next
        // multiplication and 32 bits cannot overflow. "4001x" gives 4001; "0" and "70000" give
        // nothing.
        port = port * 10 + static_cast<std::uint32_t>(text[digits] - '0');
        if (port > MAX_PORT) {
            return std::nullopt;
        }
    }
    if (digits == 0 || port == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

std::uint32_t resolve_host(const std::string& host)
{
    if (host.empty()) {
        return 0;
    }
    const std::optional<std::uint32_t> address = std::isdigit(static_cast<unsigned char>(host[0])) != 0
                                                     ? parse_ipv4_address(host)
                                                     : lookup_ipv4_host(host);
    return address.value_or(0);
}

UniqueFd tcp_connect(std::uint32_t address, std::uint16_t port) { return connect_ipv4_stream(address, port); }

UniqueFd tcp_open(std::string_view host_text, std::uint16_t default_port)
{
    const HostSpec spec = split_host_spec(host_text);
    // The default applies only when the token has no colon. "host:" has a port text, though an
    // empty one, and fails before any name is looked up.
    const std::optional<std::uint16_t> port = spec.port_text ? read_port(*spec.port_text) : default_port;
    if (!port) {
        return UniqueFd();
    }
    const std::uint32_t address = resolve_host(spec.host);
    if (address == 0) {
        return UniqueFd();
    }
    return tcp_connect(address, *port);
}

std::int32_t tcp_send_text(int socket, std::string_view text, int stop)
{
    return send_all(socket, text, stop) ? 0 : 1;
}

std::int32_t connect_remote_engine(EngineLink& link, std::string_view engine_argument)
{
    if (!is_remote_engine_argument(engine_argument)) {
        return NOT_REMOTE;
    }
    const std::string_view token = host_token(engine_argument);
    if (token.size() > MAX_HOST_TOKEN_LENGTH) {
        return CANNOT_CONNECT;
    }
    UniqueFd socket = tcp_open(token, DEFAULT_REMOTE_PORT);
    if (!socket.valid()) {
        return CANNOT_CONNECT;
    }
    link.socket = std::move(socket);
    link.winsock_started = true;  // no socket library to start or clean up here; the flag keeps the link's shape
    link.is_remote = true;
    link.alive = true;
    return 0;
}
