// "remote:" engines: taking the host token apart, reading the port and the host, connecting
// to a listener on 127.0.0.1, and refusing every argument that names no reachable engine
// without connecting anywhere.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <string>

#include "adapter/remote_engine.h"
#include "tests/support/loopback_listener.h"

namespace {

using namespace std::chrono_literals;

// One row per host token: `host` and `port` are what the split and the port reader must yield. A
// port of 0 stands for a refusal, which is unambiguous because a written 0 is refused as well.
struct HostCase {
    const char* text;
    const char* host;
    std::uint32_t port;  // 0: the port written is no port
};

const HostCase HOST_CASES[] = {
    {"127.0.0.1:4001", "127.0.0.1", 4001},
    {"127.0.0.1", "127.0.0.1", DEFAULT_REMOTE_PORT},
    {"tcp://127.0.0.1:4001", "127.0.0.1", 4001},
    {"tcp://engines.example", "engines.example", DEFAULT_REMOTE_PORT},
    {"a://b://c", "b", 0},  // only the first scheme goes; "//c" is no port
    {"localhost:1", "localhost", 1},
    {"localhost:65535", "localhost", 65535},
    {"localhost:00080", "localhost", 80},
    {"localhost:4001abc", "localhost", 4001},  // leading digits, as before
    {"localhost:1:2", "localhost", 1},
    {"localhost:", "localhost", 0},
    {"localhost:abc", "localhost", 0},
    {"localhost:0", "localhost", 0},
    {"localhost:65536", "localhost", 0},
    {"localhost:70001", "localhost", 0},  // once the low 16 bits: port 4465
    {"localhost:-80", "localhost", 0},
    {"localhost:123456789012345678901234567890", "localhost", 0},
};

TEST(RemoteEngineTest, HostTokensSplitIntoHostAndAPortFrom1To65535)
{
    for (const HostCase& c : HOST_CASES) {
        SCOPED_TRACE(c.text);
        const HostSpec spec = split_host_spec(c.text);
        EXPECT_EQ(spec.host, c.host);
        const std::optional<std::uint16_t> port = spec.port_text ? read_port(*spec.port_text) : DEFAULT_REMOTE_PORT;
        // `read_port` returns no value on refusal; `value_or(0)` maps that to the table's 0.
        EXPECT_EQ(port.value_or(0), c.port);
    }
}

TEST(RemoteEngineTest, HostsWithADigitFirstAreDottedAddressesOthersAreLookedUp)
{
    // Addresses are compared in network byte order, hence `htonl`; a result of 0 means the host
    // did not resolve.
    const std::uint32_t loopback = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(resolve_host("127.0.0.1"), loopback);
    EXPECT_EQ(resolve_host("localhost"), loopback);
    EXPECT_EQ(resolve_host("300.1.1.1"), 0u) << "once the broadcast address";
    EXPECT_EQ(resolve_host("127.1"), 0u);
    EXPECT_EQ(resolve_host("1localhost"), 0u) << "a digit first is never looked up";
    EXPECT_EQ(resolve_host("no-such-host.invalid"), 0u);
    EXPECT_EQ(resolve_host(""), 0u);
}

// The listener takes its port at run time, so arguments are built from `port()`. A failed
// assertion in `SetUp` skips the test body.
class RemoteConnectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(listener.port(), 0) << "no listener on 127.0.0.1"; }
    // Also runs when an assertion leaves a test early, and again after the loop below has closed
    // the link itself, so closing must be repeatable.
    void TearDown() override { close_engine_link(link); }

    std::string port() const { return std::to_string(listener.port()); }

    LoopbackListener listener;
    EngineLink link;
};

TEST_F(RemoteConnectTest, EachArgumentFormReachesTheListenerAndTheCloseEndsTheConnection)
{
    const std::string forms[] = {
        "remote:127.0.0.1:" + port(),
        "REMOTE:   localhost:" + port() + " trailing words",
        "Remote:\ttcp://127.0.0.1:" + port(),
        "remote:" + std::string(127 - 13 - port().size(), 'x') + "://127.0.0.1:" + port(),
    };
    for (const std::string& argument : forms) {
        SCOPED_TRACE(argument);
        ASSERT_EQ(connect_remote_engine(link, argument), 0);
        EXPECT_TRUE(link.alive && link.is_remote && link.winsock_started);
        // Everything runs on one thread: the connect has already returned, and its connection
        // waits in the listener's queue until accepted here.
        ASSERT_TRUE(listener.accept_connection(5s));
        EXPECT_EQ(tcp_send_text(link.socket.get(), "protover 2\n"), 0);
        EXPECT_EQ(listener.read_bytes(11, 5s), "protover 2\n");
        close_engine_link(link);
        EXPECT_FALSE(link.socket.valid());
        EXPECT_TRUE(listener.peer_closes(5s));
        // Drops the listener's end too, so the next form is checked on a connection of its own.
        listener.close_connection();
    }
}

TEST_F(RemoteConnectTest, ArgumentsNamingNoReachableEngineFailWithoutConnecting)
{
    const std::string cases[] = {
        "remote:127.0.0.1:",
        "remote:127.0.0.1:70000",
        "remote:127.0.0.1:0",
        "remote:127.0.0.1:http",
        "remote:300.1.1.1:" + port(),
        "remote:no-such-host.invalid:" + port(),
        "remote:",
        "remote:   ",
        // One byte more than the 127 that connect above: refused, never cut to another host.
        "remote:" + std::string(128 - 13 - port().size(), 'x') + "://127.0.0.1:" + port(),
        "remote:" + std::string(200, 'a') + ":" + port(),
    };
    // The result is -2 once the "remote:" prefix is recognised but no connection results; text
    // without that prefix gives -1, as the two checks after the loop show.
    for (const std::string& argument : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(connect_remote_engine(link, argument), -2);
        EXPECT_FALSE(link.alive);
        EXPECT_FALSE(link.socket.valid());
    }
    // Checked once for all cases: the over-long token ends in the listener's own address, so
    // accepting it would leave a connection queued here.
    EXPECT_FALSE(listener.connection_waiting());
    EXPECT_EQ(connect_remote_engine(link, "remote 127.0.0.1:" + port()), -1);
    EXPECT_EQ(connect_remote_engine(link, "ruminor.exe"), -1);
}

TEST_F(RemoteConnectTest, ARefusedPortFails)
{
    // Built before listening stops, so the argument names a port that was just in use and does not
    // depend on what `port()` returns afterwards.
    const std::string argument = "remote:127.0.0.1:" + port();
    listener.stop_listening();
    EXPECT_EQ(connect_remote_engine(link, argument), -2);
    EXPECT_FALSE(link.alive);
}

}  // namespace
