#pragma once
// Reading and writing file descriptors the way the relays need it: one byte or a piece at a
// time with no read-ahead, woken by a stop descriptor; writes that go on until every byte is out
// or the peer is gone. Interrupted calls are retried; a closed peer (EPIPE) is a plain failure,
// never a signal, once the program ignores SIGPIPE.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Owns one descriptor and closes it with itself; -1 is none.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int descriptor) : descriptor_(descriptor) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : descriptor_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Gives the descriptor up without closing it.
    int release();
    // Closes the descriptor held (if any) and holds `descriptor` instead.
    void reset(int descriptor = -1);

private:
    int descriptor_ = -1;
};

// Outcome of a read.
enum class ReadResult : std::uint8_t {
    DATA,     // at least one byte was read
    END,      // the writer closed its end
    STOPPED,  // the stop descriptor became readable first
    FAILED,   // the read failed for another reason
};

// No stop descriptor: the read waits for data or the end only.
constexpr int NO_STOP = -1;

// Reads one byte into `byte`, waiting for it or for `stop` to become readable.
ReadResult read_byte(int descriptor, char& byte, int stop = NO_STOP);

// Reads what is there (at least one byte, at most `buffer.size()`) into `buffer`, waiting for
// data or for `stop`; `count` gets the number of bytes read.
ReadResult read_some(int descriptor, std::span<char> buffer, std::size_t& count, int stop = NO_STOP);

// Reads one line of at most `capacity` - 1 bytes into `line` one byte at a time, so nothing
// after its line end is taken; the line end is kept. A longer line is left for the next call.
// Returns DATA when a line (or a last piece without line end) was read, else the reason; STOPPED
// as soon as `stop` becomes readable while it waits.
ReadResult read_line(int descriptor, char* line, std::size_t capacity, std::size_t& length, int stop = NO_STOP);

// Writes every byte of `bytes`; false when the peer is gone or the write failed. With a stop
// descriptor the wait for room also ends (false) when `stop` becomes readable.
bool write_all(int descriptor, std::string_view bytes, int stop = NO_STOP);

// Waits until one of `descriptors` is readable (or closed) and returns the index of the first
// such one in the order given; -1 when `timeout_ms` (negative: no limit) passed first.
int wait_for_any(std::span<const int> descriptors, int timeout_ms);
