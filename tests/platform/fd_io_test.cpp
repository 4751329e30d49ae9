// Descriptor reads and writes of the relays: no read-ahead, woken by a stop signal, every byte
// written or the peer reported gone.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/fd_io.h"
#include "platform/stop_signal.h"

namespace {

using namespace std::chrono_literals;

// Exercises descriptor reads, writes and waits on real pipes, with a StopSignal as the second
// descriptor that can end a blocked call. Pipe owns both ends, and tests close one early to
// produce end of input or a missing reader. Where a call has to block, it runs in a thread while
// the test raises the stop or serves the other end, and results are looked at after the join. If
// pipe2 fails, both ends stay unset and the first use fails the test.
struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            read_end.reset(ends[0]);
            write_end.reset(ends[1]);
        }
    }
};

TEST(ReadLine, TakesNothingAfterTheLineEnd)
{
    Pipe pipe;
    ASSERT_TRUE(write_all(pipe.write_end.get(), "new\nrest"));
    pipe.write_end.reset();
    char line[16];
    std::size_t length = 0;
    ASSERT_EQ(read_line(pipe.read_end.get(), line, sizeof line, length), ReadResult::DATA);
    EXPECT_EQ(std::string(line, length), "new\n");
    char byte = 0;
    // The byte after the line end must still be in the pipe, where another reader of the
    // descriptor could take it.
    ASSERT_EQ(read_byte(pipe.read_end.get(), byte), ReadResult::DATA);
    EXPECT_EQ(byte, 'r');
}

TEST(ReadLine, SplitsAnOverlongLineAndKeepsALastPieceWithoutLineEnd)
{
    Pipe pipe;
    ASSERT_TRUE(write_all(pipe.write_end.get(), "abcdefgh\ntail"));
    pipe.write_end.reset();
    // Four characters and a terminating zero. "abcdefgh" fills two pieces exactly, so its line end
    // arrives as a piece of its own.
    char line[5];
    std::size_t length = 0;
    std::string pieces;
    while (read_line(pipe.read_end.get(), line, sizeof line, length) == ReadResult::DATA) {
        EXPECT_LE(length, sizeof line - 1);
        EXPECT_EQ(line[length], '\0');
        pieces += std::string(line, length) + "|";
    }
    EXPECT_EQ(pieces, "abcd|efgh|\n|tail|");
}

// A line begun before the stop is not handed out as if it were whole.
TEST(ReadLine, AStopEndsTheReadEvenInsideALine)
{
    Pipe pipe;
    StopSignal stop;
    ASSERT_TRUE(write_all(pipe.write_end.get(), "e2e"));
    // Raised before the read: the three bytes are there, but no line end follows, so the read
    // would otherwise wait for more.
    stop.raise();
    char line[16];
    std::size_t length = 0;
    EXPECT_EQ(read_line(pipe.read_end.get(), line, sizeof line, length, stop.descriptor()), ReadResult::STOPPED);
}

TEST(ReadByte, AStopWakesABlockedReader)
{
    Pipe pipe;
    StopSignal stop;
    ReadResult result = ReadResult::DATA;
    std::thread reader([&] {
        char byte = 0;
        result = read_byte(pipe.read_end.get(), byte, stop.descriptor());
    });
    // Gives the reader time to block, so the stop has to wake it and not just be found on entry.
    std::this_thread::sleep_for(50ms);
    stop.raise();
    reader.join();
    EXPECT_EQ(result, ReadResult::STOPPED);
    EXPECT_TRUE(stop.raised());
    // A stop stays raised after it has woken a reader, until it is cleared.
    stop.clear();
    EXPECT_FALSE(stop.raised());
}

TEST(ReadByte, DataAlreadyThereWinsOverAStop)
{
    Pipe pipe;
    StopSignal stop;
    stop.raise();
    ASSERT_TRUE(write_all(pipe.write_end.get(), "x"));
    char byte = 0;
    EXPECT_EQ(read_byte(pipe.read_end.get(), byte, stop.descriptor()), ReadResult::DATA);
    // The pipe is now empty but its write end is open, so the stop decides. After that end is
    // closed, a read without a stop descriptor reports END.
    EXPECT_EQ(read_byte(pipe.read_end.get(), byte, stop.descriptor()), ReadResult::STOPPED);
    pipe.write_end.reset();
    EXPECT_EQ(read_byte(pipe.read_end.get(), byte), ReadResult::END);
}

TEST(WriteAll, WritesEveryByteOfALargeTextInOrder)
{
    Pipe pipe;
    std::string text;
    // At least 1 MiB, more than a pipe holds by default, so the write needs several rounds. The
    // numbered lines make a lost or swapped part visible.
    for (int i = 0; text.size() < (1 << 20); ++i) {
        text += std::to_string(i) + "\n";
    }
    std::string received;
    // Must run alongside the write, which would otherwise wait for room without end.
    std::thread reader([&] {
        char buffer[1000];
        std::size_t got = 0;
        while (read_some(pipe.read_end.get(), buffer, got) == ReadResult::DATA) {
            received.append(buffer, got);
        }
    });
    StopSignal stop;
    EXPECT_TRUE(write_all(pipe.write_end.get(), text, stop.descriptor()));
    // Closing the write end gives the reader its END; without it the join would hang.
    pipe.write_end.reset();
    reader.join();
    EXPECT_EQ(received, text);
}

TEST(WriteAll, AGoneReaderIsAFailureNotASignal)
{
    // By default SIGPIPE would end the test program; ignored, the write fails with an error that
    // write_all can return as false.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    pipe.read_end.reset();
    EXPECT_FALSE(write_all(pipe.write_end.get(), "move e2e4\n"));
    std::signal(SIGPIPE, SIG_DFL);
}

TEST(WriteAll, AStopEndsAWriteThatFindsNoRoom)
{
    Pipe pipe;
    StopSignal stop;
    bool written = true;
    // Nobody reads, so the pipe fills up and the writer blocks until the stop.
    std::thread writer([&] { written = write_all(pipe.write_end.get(), std::string(1 << 20, 'x'), stop.descriptor()); });
    std::this_thread::sleep_for(50ms);
    stop.raise();
    writer.join();
    EXPECT_FALSE(written);
}

TEST(WaitForAny, ReportsTheFirstReadyInTheOrderGiven)
{
    StopSignal first;
    StopSignal second;
    const std::array<int, 2> both{first.descriptor(), second.descriptor()};
    // Neither is raised, so the wait runs out after 20 ms and gives -1. As a timeout, -1 means no
    // limit.
    EXPECT_EQ(wait_for_any(both, 20), -1);
    second.raise();
    EXPECT_EQ(wait_for_any(both, -1), 1);
    first.raise();
    // The second is still raised, so both are ready and the lower index wins.
    EXPECT_EQ(wait_for_any(both, -1), 0);
}

}  // namespace
