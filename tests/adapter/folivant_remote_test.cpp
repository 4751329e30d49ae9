// folivant in front of an engine that listens on a TCP port ("remote:"): the engine served on
// the socket sees the same bytes and gives the same answers as one on pipes, a peer that
// closes ends the run with status 0, a megabyte reaches a slow reader whole, and arguments
// that name no reachable engine end the run with status 255 and no output.

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/adapter/book_writer.h"
#include "tests/adapter/folivant_run.h"
#include "tests/support/loopback_listener.h"

extern char** environ;

namespace folivant_test {
namespace {

// The fake engine started with its standard input and output on a connection; killed and
// reaped with the object if it is still running.
class EngineOnSocket {
public:
    EngineOnSocket(const std::vector<std::string>& arguments, int connection)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, connection, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, connection, STDOUT_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~EngineOnSocket()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    EngineOnSocket(const EngineOnSocket&) = delete;
    EngineOnSocket& operator=(const EngineOnSocket&) = delete;

    bool started() const { return pid_ > 0; }

    // True when the engine ended within `timeout`.
    bool ended_within(Clock::duration timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

class FolivantRemote : public FolivantRun {
protected:
    void SetUp() override
    {
        FolivantRun::SetUp();
        ASSERT_NE(listener.port(), 0);
    }

    std::string remote_argument() const { return "remote:127.0.0.1:" + std::to_string(listener.port()); }

    // Starts folivant at the listener and takes its connection.
    void start_connected()
    {
        start({remote_argument()});
        ASSERT_TRUE(listener.accept_connection(REPLY_TIMEOUT)) << run->output();
    }

    LoopbackListener listener;
};

// Asked the same of a piped and of a remote engine, folivant answers the same and the engine
// receives the same bytes: a book move, the hand-over, the relay until "new", book mode again.
TEST_F(FolivantRemote, TheEngineOnASocketSeesWhatAPipedOneSees)
{
    write_book(folder / "Ruminor.dat", book_bytes({{"e2e4", 1, false, {{"e7e5", 1, false, {{"g1f3", 1}}}}}}));
    const auto session = [&] {
        run->write("xboard\nprotover 2\nnew\ne2e4\n");
        EXPECT_TRUE(run->read_until("move e7e5\n", REPLY_TIMEOUT));
        run->write("d2d4\n");
        EXPECT_TRUE(run->read_until("move b8c6\n", REPLY_TIMEOUT));
        run->write("ping 1\nnew\n");
        EXPECT_TRUE(run->read_until("pong 1\n", REPLY_TIMEOUT));
        run->write("go\n");
        EXPECT_TRUE(run->read_until("move e2e4\n", REPLY_TIMEOUT));
        run->write("quit\n");
        const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
        EXPECT_TRUE(status && status->exited && status->code == 0);
        EXPECT_EQ(run->errors(), "") << "a sanitizer report?";
        return run->output();
    };
    const fs::path piped_transcript = folder / "piped.txt";
    const fs::path remote_transcript = folder / "remote.txt";

    start({std::string(FAKE_ENGINE_BINARY) + " \"transcript=" + piped_transcript.string() + "\" \"go=move b8c6\""});
    const std::string piped_output = session();
    // folivant waits for a child engine to end, so its transcript is complete.
    const std::string piped_bytes = read_file(piped_transcript);

    start_connected();
    EngineOnSocket engine({FAKE_ENGINE_BINARY, "transcript=" + remote_transcript.string(), "go=move b8c6"},
                          listener.connection());
    ASSERT_TRUE(engine.started());
    listener.close_connection();
    const std::string remote_output = session();
    // An engine on a socket is not waited for: its transcript is complete once it has ended.
    EXPECT_TRUE(engine.ended_within(REPLY_TIMEOUT)) << "the close did not end the connection";
    const std::string remote_bytes = read_file(remote_transcript);

    EXPECT_EQ(without_notices(piped_output),
              without_notices("Folivant book move:\nmove e7e5\n" + std::string(OUT_OF_BOOK) +
                              "move b8c6\npong 1\nFolivant book move:\nmove e2e4\n"));
    EXPECT_EQ(piped_bytes, "xboard\nprotover 2\nnew\nforce\ne2e4\nforce\ne7e5\nforce\nd2d4\ngo\nping 1\nnew\nnew\n"
                           "force\ne2e4\n");
    EXPECT_EQ(without_notices(remote_output), without_notices(piped_output));
    EXPECT_EQ(remote_bytes, piped_bytes);
}

TEST_F(FolivantRemote, APeerThatClosesEndsTheRunWithStatusZero)
{
    struct Case {
        const char* name;
        const char* before_close;  // what the interface sends before the peer closes
        const char* after_close;
    };
    const Case cases[] = {
        {"in engine mode", "go\n", ""},
        {"in book mode, noticed by the next engine mode", "xboard\n", "go\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_connected();
        run->write(c.before_close);
        EXPECT_EQ(listener.read_bytes(std::strlen(c.before_close), REPLY_TIMEOUT), c.before_close);
        listener.close_connection();
        std::this_thread::sleep_for(50ms);
        run->write(c.after_close);
        const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        EXPECT_NE(run->output().find(OUT_OF_BOOK), std::string::npos);
        EXPECT_EQ(run->errors(), "");
    }
}

TEST_F(FolivantRemote, AMegabyteLineReachesASlowEngineWhole)
{
    start_connected();
    run->write("go\n");
    ASSERT_TRUE(run->read_until(OUT_OF_BOOK, REPLY_TIMEOUT));
    std::string line(1 << 20, ' ');
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i] = static_cast<char>('a' + i % 26);
    }
    line += "\n";
    std::thread interface([&] { run->write(line); });
    // A loaded machine may pass it on slowly: what counts is that it keeps coming.
    const std::string received = listener.read_bytes(3 + line.size(), 10s, 200us);
    interface.join();
    EXPECT_EQ(received.size(), 3 + line.size());
    EXPECT_TRUE(received == "go\n" + line);
    run->write("quit\n");
    const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

TEST_F(FolivantRemote, ArgumentsNamingNoReachableEngineEndWith255AndNoOutput)
{
    const std::string port = std::to_string(listener.port());
    const std::vector<std::string> arguments = {
        "remote:127.0.0.1:",
        "remote:127.0.0.1:70000",
        "remote:300.1.1.1:" + port,
        "remote:" + std::string(200, 'a') + ":" + port,
        "remote:no-such-host.invalid:" + port,
    };
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument);
        start({argument});
        const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 255);
        EXPECT_EQ(run->output(), "");
        EXPECT_EQ(run->errors(), "");
    }
    EXPECT_FALSE(listener.connection_waiting());
    listener.stop_listening();
    start({"remote:127.0.0.1:" + port});
    const std::optional<ExitStatus> refused = run->wait_for_exit(EXIT_TIMEOUT);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 255);
    EXPECT_EQ(run->output(), "");
}

}  // namespace
}  // namespace folivant_test
