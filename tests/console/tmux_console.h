#pragma once
// kestrova-console in a real terminal: a private tmux server (its own socket name) with one
// 80 by 25 window running the program under a UTF-8 locale. Keys are sent as a person types
// them; the screen is read with capture-pane and polled until it shows what is expected or a
// deadline passes. After the program the window's shell writes its exit status to a private
// file and waits, so the last screen stays as the program left it. The server is killed and
// the folder removed with the object.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/interface_run.h"
#include "tests/support/process_harness.h"

class TmuxConsole {
public:
    using Screen = std::vector<std::string>;  // 25 lines, trailing blanks removed

    TmuxConsole()
        : name_("kestrova-console-" + std::to_string(::getpid()) + "-" + std::to_string(next_number()))
    {
        const std::optional<std::filesystem::path> tmux = find_program("tmux");
        if (!tmux) {
            return;
        }
        char folder[] = "/tmp/kestrova-console-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        tmux_ = tmux->string();
        const std::string command = std::string("env LANG=C.UTF-8 LC_ALL=C.UTF-8 ") + KESTROVA_CONSOLE_BINARY +
                                    "; echo $? > " + status_file().string() + "; exec sleep 3600";
        started_ = run({"-f", "/dev/null", "-u", "new-session", "-d", "-s", "game", "-x", "80", "-y", "25", command})
                       .has_value();
    }

    ~TmuxConsole()
    {
        if (!tmux_.empty()) {
            run({"kill-server"});
        }
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    TmuxConsole(const TmuxConsole&) = delete;
    TmuxConsole& operator=(const TmuxConsole&) = delete;

    bool started() const { return started_; }

    // Types `text` without pressing Enter.
    bool type(std::string_view text) { return run({"send-keys", "-t", "game", "-l", std::string(text)}).has_value(); }

    bool press_enter() { return run({"send-keys", "-t", "game", "Enter"}).has_value(); }

    // Types `text` and presses Enter.
    bool answer(std::string_view text) { return type(text) && press_enter(); }

    Screen screen()
    {
        Screen lines;
        const std::optional<std::string> text = run({"capture-pane", "-p", "-t", "game"});
        if (!text) {
            return lines;
        }
        std::size_t start = 0;
        while (start < text->size() && lines.size() < 25) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) {
                end = text->size();
            }
            std::string line = text->substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
            start = end + 1;
        }
        lines.resize(25);
        return lines;
    }

    // "x,y" of the cursor.
    std::string cursor() { return display("#{cursor_x},#{cursor_y}"); }

    // Polls the screen until `shows` holds; the last screen seen is returned either way.
    Screen wait_for(const std::function<bool(const Screen&)>& shows,
                    std::chrono::milliseconds timeout = std::chrono::seconds(120))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Screen current = screen();
        while (!shows(current) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            current = screen();
        }
        return current;
    }

    // Line `y` starting at column `x` reads `text`, the screen polled until it does. Blanks
    // at the end of `text` are not asked for: the screen's lines are read without them.
    bool wait_for_text(std::uint32_t x, std::uint32_t y, std::string_view text)
    {
        text = text.substr(0, text.find_last_not_of(' ') + 1);
        const Screen current = wait_for([&](const Screen& s) { return starts_at(s[y], x, text); });
        if (!starts_at(current[y], x, text)) {
            std::string shown;
            for (const std::string& line : current) {
                shown += line + "\n";
            }
            ADD_FAILURE() << "line " << y << " never read \"" << text << "\" at column " << x << "; the screen:\n"
                          << shown;
            return false;
        }
        return true;
    }

    // The program's exit status once it has ended; nothing while it runs after `timeout`.
    std::optional<int> exit_status(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const std::string status = read_file(status_file());
            if (!status.empty() && status.back() == '\n') {
                return std::stoi(status);
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Waits until line `y` holds just `question` from column `x` with the cursor behind it, as
    // the program leaves it before reading, then types the answer.
    bool answer_when_asked(std::uint32_t x, std::uint32_t y, std::string_view question, std::string_view text)
    {
        const std::string trimmed(question.substr(0, question.find_last_not_of(' ') + 1));
        const std::string expected = std::string(x, ' ') + trimmed;
        const std::string cursor_there = std::to_string(x + columns(question)) + "," + std::to_string(y);
        const Screen current = wait_for([&](const Screen& s) { return s[y] == expected && cursor() == cursor_there; });
        if (current[y] != expected || cursor() != cursor_there) {
            ADD_FAILURE() << "line " << y << " never asked \"" << question << "\"; it reads \"" << current[y] << '"';
            return false;
        }
        return answer(text);
    }

    static bool starts_at(const std::string& line, std::uint32_t x, std::string_view text)
    {
        return line.size() >= x && std::string_view(line).substr(x).substr(0, text.size()) == text;
    }

private:
    // Screen columns of UTF-8 text: one per character.
    static std::size_t columns(std::string_view text)
    {
        std::size_t count = 0;
        for (char c : text) {
            count += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
        }
        return count;
    }

    std::filesystem::path status_file() const { return folder_ / "status"; }

    static int next_number()
    {
        static std::atomic<int> number{0};
        return number++;
    }

    std::string display(const char* format)
    {
        std::optional<std::string> text = run({"display-message", "-p", "-t", "game", format});
        if (!text) {
            return "";
        }
        while (!text->empty() && text->back() == '\n') {
            text->pop_back();
        }
        return *text;
    }

    // Runs one tmux client command against this server; its output, or nothing on failure.
    std::optional<std::string> run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all = {"-L", name_};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ChildProcess client(tmux_, all);
        if (!client.started() || !client.read_to_end(std::chrono::seconds(30))) {
            return std::nullopt;
        }
        const std::optional<ExitStatus> status = client.wait_for_exit(std::chrono::seconds(30));
        if (!status || !status->exited || status->code != 0) {
            return std::nullopt;
        }
        return client.output();
    }

    std::string name_;
    std::filesystem::path folder_;
    std::string tmux_;
    bool started_ = false;
};
