// folivant in front of an engine reached over TCP: the same relay in both directions on one
// socket, and the close that ends the connection.

#include <string>

#include "platform/fd_io.h"
#include "tests/adapter/folivant_run.h"
#include "tests/adapter/loopback_listener.h"

namespace folivant_test {
namespace {

constexpr auto NET_TIMEOUT = std::chrono::milliseconds(20000);

using FolivantRemote = FolivantRun;

TEST_F(FolivantRemote, RelaysBothWaysOverOneConnectionAndClosesIt)
{
    LoopbackListener engine;
    ASSERT_NE(engine.port(), 0);
    start({"REMOTE: 127.0.0.1:" + std::to_string(engine.port())});
    ASSERT_TRUE(engine.accept_connection(NET_TIMEOUT));

    run->write("xboard\n");
    EXPECT_EQ(engine.read_bytes(7, NET_TIMEOUT), "xboard\n");
    ASSERT_TRUE(write_all(engine.connection(), "feature done=1\n"));
    EXPECT_TRUE(run->read_until("feature done=1\n", REPLY_TIMEOUT));

    // No book: "go" hands over; in engine mode every byte reaches the socket until "new".
    run->write("go\nlevel 40 5 0\nnew\n");
    const std::string expected = "go\nlevel 40 5 0\nnew\nnew\n";
    EXPECT_EQ(engine.read_bytes(expected.size(), NET_TIMEOUT), expected);
    ASSERT_TRUE(write_all(engine.connection(), "move e7e5\n"));
    EXPECT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT));

    run->write("quit\n");
    const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(engine.peer_closes(NET_TIMEOUT));
}

TEST_F(FolivantRemote, AnEngineThatHangsUpEndsEngineMode)
{
    LoopbackListener engine;
    ASSERT_NE(engine.port(), 0);
    start({"remote:127.0.0.1:" + std::to_string(engine.port())});
    ASSERT_TRUE(engine.accept_connection(NET_TIMEOUT));
    run->write("go\n");
    EXPECT_EQ(engine.read_bytes(3, NET_TIMEOUT), "go\n");
    engine.close_connection();
    const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace folivant_test
