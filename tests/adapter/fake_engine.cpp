// A stand-in engine for folivant's tests, steered by its arguments:
//   transcript=PATH  every byte received is appended to PATH as it arrives
//   pid=PATH         its process id is written to PATH at start
//   greet=TEXT       TEXT and a line end are written at start
//   go=TEXT          each line beginning "go" is answered with TEXT and a line end
//   protover=TEXT    each line beginning "protover" is answered with TEXT and a line end
//   die-after=K      ends (status 0) once K lines were received
//   close-output     closes its standard output and error at start
//   ignore-eof       stays alive after its input ended
//   deaf             never reads its input (and never ends by itself)
//   unfinished=N     N bytes without a line end are written at start
//   goodbye=PATH     at the end of its input: "saving", a moment's work, "saved", then PATH is
//                    written (as an engine saves what it learned)
//   flood-on=WORD    a line beginning WORD is answered with a flood: a line of a megabyte,
//                    "%s%n%s%n", a line holding a NUL byte, flood-lines=N numbered lines and a
//                    tail without a line end
//   lines-on=WORD    a line beginning WORD is answered with flood-lines=N thinking lines and "done"
// A line "ping N" is answered "pong N", so a test knows every byte before it arrived.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::size_t FLOOD_LINE_BYTES = 1 << 20;

struct Settings {
    std::string transcript;
    std::string pid_file;
    std::string greeting;
    std::string go_answer;
    std::string protover_answer;
    long die_after = -1;
    bool close_output = false;
    bool ignore_eof = false;
    bool deaf = false;
    long unfinished = 0;
    std::string goodbye_file;
    std::string flood_word;
    std::string lines_word;
    long flood_lines = 0;
};

void write_out(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void append_file(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
}

Settings read_settings(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::size_t equals = argument.find('=');
        const std::string_view key = argument.substr(0, equals);
        const std::string value(equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1));
        if (key == "transcript") {
            settings.transcript = value;
        } else if (key == "pid") {
            settings.pid_file = value;
        } else if (key == "greet") {
            settings.greeting = value;
        } else if (key == "go") {
            settings.go_answer = value;
        } else if (key == "protover") {
            settings.protover_answer = value;
        } else if (key == "die-after") {
            settings.die_after = std::strtol(value.c_str(), nullptr, 10);
        } else if (key == "close-output") {
            settings.close_output = true;
        } else if (key == "ignore-eof") {
            settings.ignore_eof = true;
        } else if (key == "deaf") {
            settings.deaf = true;
        } else if (key == "unfinished") {
            settings.unfinished = std::strtol(value.c_str(), nullptr, 10);
        } else if (key == "goodbye") {
            settings.goodbye_file = value;
        } else if (key == "flood-on") {
            settings.flood_word = value;
        } else if (key == "lines-on") {
            settings.lines_word = value;
        } else if (key == "flood-lines") {
            settings.flood_lines = std::strtol(value.c_str(), nullptr, 10);
        }
    }
    return settings;
}

void flood(const Settings& settings)
{
    write_out(std::string(FLOOD_LINE_BYTES, 'x') + "\n");
    write_out("%s%n%s%n\n");
    write_out(std::string_view("nul\0byte\n", 9));
    for (long i = 0; i < settings.flood_lines; ++i) {
        write_out("line " + std::to_string(i) + "\n");
    }
    write_out("tail-without-end");
}

// Thinking lines as an engine writes them while it searches, in pieces of many lines.
void think_aloud(const Settings& settings)
{
    std::string piece;
    for (long i = 0; i < settings.flood_lines; ++i) {
        piece += "9 25 120 " + std::to_string(i) + " e2e4 e7e5 g1f3 b8c6 f1b5 a7a6\n";
        if (piece.size() > 60000) {
            write_out(piece);
            piece.clear();
        }
    }
    write_out(piece + "done\n");
}

// Answers one received line; false when the engine must end.
bool answer(const Settings& settings, std::string_view line, long& lines_seen)
{
    ++lines_seen;
    if (line.substr(0, 2) == "go" && !settings.go_answer.empty()) {
        write_out(settings.go_answer + "\n");
    }
    if (line.substr(0, 8) == "protover" && !settings.protover_answer.empty()) {
        write_out(settings.protover_answer + "\n");
    }
    if (line.substr(0, 5) == "ping ") {
        write_out("pong " + std::string(line.substr(5)));
    }
    if (!settings.flood_word.empty() && line.substr(0, settings.flood_word.size()) == settings.flood_word) {
        flood(settings);
    }
    if (!settings.lines_word.empty() && line.substr(0, settings.lines_word.size()) == settings.lines_word) {
        think_aloud(settings);
    }
    return settings.die_after < 0 || lines_seen < settings.die_after;
}

// What an engine does after its input ended before it ends: its last words, then its files.
void say_goodbye(const Settings& settings)
{
    write_out("saving\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write_out("saved\n");
    append_file(settings.goodbye_file, "learned\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const Settings settings = read_settings(argc, argv);
    if (!settings.pid_file.empty()) {
        append_file(settings.pid_file, std::to_string(::getpid()) + "\n");
    }
    if (settings.close_output) {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
    }
    if (!settings.greeting.empty()) {
        write_out(settings.greeting + "\n");
    }
    if (settings.unfinished > 0) {
        write_out(std::string(static_cast<std::size_t>(settings.unfinished), 'p'));
    }
    while (settings.deaf) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::string line;
    long lines_seen = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        if (!settings.transcript.empty()) {
            append_file(settings.transcript, std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        for (ssize_t i = 0; i < got; ++i) {
            line += buffer[i];
            if (buffer[i] == '\n') {
                if (!answer(settings, line, lines_seen)) {
                    return 0;
                }
                line.clear();
            }
        }
    }
    if (!settings.goodbye_file.empty()) {
        say_goodbye(settings);
    }
    while (settings.ignore_eof) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}
