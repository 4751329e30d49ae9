#pragma once
// Runs a program as a child process with its three standard streams on pipes, so a test can
// talk to it as its peer would: write lines, close its input, read its output with a
// deadline and collect its exit status. The child is started without a shell and inherits
// the environment. Destroying the harness closes the pipes and kills and reaps a child that
// is still running.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a child ended.
struct ExitStatus {
    bool exited;  // true: ended through exit with `code`; false: killed by `signal`
    int code;
    int signal;
};

class ChildProcess {
public:
    using Duration = std::chrono::milliseconds;

    // Starts `program` (a path) with `arguments` behind its name, in `working_folder` when one is
    // given; started() tells whether it ran.
    explicit ChildProcess(const std::string& program, const std::vector<std::string>& arguments = {},
                          const std::string& working_folder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Writes the bytes to the child's input; false when the input is closed or the child
    // stopped reading.
    bool write(std::string_view bytes);
    // Writes `line` and a line end.
    bool write_line(std::string_view line);
    // Closes the child's input: it sees the end of its input.
    void close_input();

    // Reads until `text` appears in the standard output at or after offset `from`, the output
    // ends or `timeout` passes; true when the text appeared.
    bool read_until(std::string_view text, Duration timeout, std::size_t from = 0);
    // Reads until the child closes both output streams or `timeout` passes; true at their end.
    bool read_to_end(Duration timeout);
    // Reads whatever arrives during `duration`.
    void read_for(Duration duration);

    // Waits for the child to end, reading its output meanwhile; nothing when it still runs.
    std::optional<ExitStatus> wait_for_exit(Duration timeout);

    // Waits for the child to end without reading its output, so a child that waits for room in
    // its output stays waiting; nothing when it still runs.
    std::optional<ExitStatus> wait_for_exit_unread(Duration timeout);

    // Sends a signal to the child; false when it could not be sent.
    bool send_signal(int signal_number);

    // Everything read from the child's standard output and standard error so far.
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

private:
    using Clock = std::chrono::steady_clock;

    // Reads what is available before `deadline`; returns after the first data, at the
    // deadline or when both streams have ended.
    void pump(Clock::time_point deadline);
    bool outputs_open() const { return output_fd_ >= 0 || error_fd_ >= 0; }

    pid_t pid_ = -1;
    int input_fd_ = -1;
    int output_fd_ = -1;
    int error_fd_ = -1;
    std::string output_;
    std::string errors_;
    std::optional<ExitStatus> status_;
};
