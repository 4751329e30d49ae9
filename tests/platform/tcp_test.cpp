// The TCP room against a listener on 127.0.0.1: dotted addresses, connecting, sending every
// byte to a slow reader, a closed peer seen as a failed send (never a signal), and the close
// that the peer sees at once.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/tcp.h"
#include "tests/support/loopback_listener.h"

namespace {

using namespace std::chrono_literals;

// The address functions are checked on their own, the connection calls against a listener in the
// same process. The fixture connects and accepts first, so its tests start with both ends open.
// Addresses are in network byte order throughout, hence the htonl.
TEST(TcpTest, DottedAddressesAreFourDecimalPartsOnly)
{
    EXPECT_EQ(parse_ipv4_address("127.0.0.1"), htonl(INADDR_LOOPBACK));
    // All bits set is a valid address, so a failure has to be told apart from this value.
    EXPECT_EQ(parse_ipv4_address("255.255.255.255"), 0xFFFFFFFFu);
    // The classic inet_aton takes "127.1" as a short form; here four parts are required.
    for (const char* text : {"300.1.1.1", "127.1", "1.2.3.4.5", "localhost", "", "1.2.3.4 "}) {
        EXPECT_FALSE(parse_ipv4_address(text)) << text;
    }
    EXPECT_EQ(lookup_ipv4_host("localhost"), htonl(INADDR_LOOPBACK));
    // The .invalid ending is reserved and never names a real host.
    EXPECT_FALSE(lookup_ipv4_host("no-such-host.invalid"));
}

class TcpConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(listener.port(), 0);
        socket = connect_ipv4_stream(htonl(INADDR_LOOPBACK), listener.port());
        ASSERT_TRUE(socket.valid());
        ASSERT_TRUE(listener.accept_connection(5s));
    }

    LoopbackListener listener;
    UniqueFd socket;
};

TEST_F(TcpConnectionTest, AMegabyteSentToASlowReaderArrivesWhole)
{
    std::string megabyte(1 << 20, '\0');
    for (std::size_t i = 0; i < megabyte.size(); ++i) {
        // The pattern repeats every 23 bytes, which does not divide a power of two, so a lost or
        // swapped block of such a size would show.
        megabyte[i] = static_cast<char>('a' + i % 23);
    }
    bool sent = false;
    // Sending may block until the reader makes room, so it needs its own thread.
    std::thread sender([&] { sent = send_all(socket.get(), megabyte); });
    const std::string received = listener.read_bytes(megabyte.size(), 30s, 100us);
    // The join must come before sent is read, because the other thread writes that plain bool.
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.size(), megabyte.size());
    EXPECT_TRUE(received == megabyte);
}

TEST_F(TcpConnectionTest, SendingToAClosedPeerFailsQuietly)
{
    listener.close_connection();
    bool sent = true;
    // The first sends can still succeed, since the kernel takes the bytes before it learns that
    // the peer is gone. The loop allows about a second for that.
    for (int attempt = 0; attempt < 200 && sent; ++attempt) {
        sent = send_all(socket.get(), "ping\n");
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(sent);
}

TEST_F(TcpConnectionTest, TheCloseEndsTheConnectionForThePeer)
{
    ASSERT_TRUE(send_all(socket.get(), "bye\n"));
    shutdown_and_close(socket);
    EXPECT_FALSE(socket.valid());
    EXPECT_TRUE(listener.peer_closes(5s));
}

TEST(TcpRefusedTest, AConnectionToAPortNobodyListensOnFails)
{
    LoopbackListener listener;
    // A port that was just in use and then given up is very unlikely to have another listener.
    const std::uint16_t port = listener.port();
    listener.stop_listening();
    EXPECT_FALSE(connect_ipv4_stream(htonl(INADDR_LOOPBACK), port).valid());
}

}  // namespace
