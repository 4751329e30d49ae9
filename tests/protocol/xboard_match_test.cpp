// Whole games: kestrova plays a real opponent engine under a real xboard interface, running
// without a window on a private virtual X display, and the saved games are replayed and checked.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/protocol/pgn_games.h"
#include "tests/support/process_harness.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int MATCH_GAMES = 2;
// Kept shallow so that a game takes seconds even in the sanitizer build.
constexpr const char* SEARCH_DEPTH = "3";
// Bounds a game's length whatever the engines do.
constexpr const char* DRAW_AFTER_MOVES = "120";
constexpr auto MATCH_DEADLINE = 1200s;
constexpr auto EXIT_GRACE = 15s;
constexpr auto POLL_INTERVAL = 500ms;
constexpr const char* KESTROVA_LABEL = "<first :";

std::optional<fs::path> find_program(const std::string& name)
{
    std::string search = "/usr/games:/usr/local/bin:/usr/bin";
    if (const char* path = std::getenv("PATH")) {
        search = std::string(path) + ":" + search;
    }
    std::stringstream directories(search);
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const fs::path candidate = fs::path(directory) / name;
        if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A program started as the leader of a process group of its own, with its output in a file,
// so that it and every process it starts can be ended together.
class ProcessGroup {
public:
    ProcessGroup(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const fs::path& log)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);

        std::vector<char*> args;
        for (const std::string& word : argv) {
            args.push_back(const_cast<char*>(word.c_str()));
        }
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& entry : environment) {
            env.push_back(const_cast<char*>(entry.c_str()));
        }
        env.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), env.data()) == 0) {
            pid_ = pid;
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~ProcessGroup() { end_all(3s); }
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    bool started() const { return pid_ > 0; }

    // True once the leader has ended (it is reaped then).
    bool leader_ended()
    {
        if (pid_ <= 0 || leader_reaped_) {
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            leader_reaped_ = true;
        }
        return leader_reaped_;
    }

    // Lets the group end by itself within `grace`, then terminates and finally kills what is left.
    void end_all(Clock::duration grace)
    {
        if (pid_ <= 0 || ended_) {
            return;
        }
        ended_ = true;
        if (!wait_for_group(grace)) {
            kill(-pid_, SIGTERM);
            if (!wait_for_group(3s)) {
                kill(-pid_, SIGKILL);
            }
        }
        if (!leader_reaped_) {
            waitpid(pid_, nullptr, 0);
            leader_reaped_ = true;
        }
    }

private:
    // True when the leader has ended and no other member of the group is left.
    bool wait_for_group(Clock::duration limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (leader_ended() && kill(-pid_, 0) != 0) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return leader_ended() && kill(-pid_, 0) != 0;
    }

    pid_t pid_ = -1;
    bool leader_reaped_ = false;
    bool ended_ = false;
};

// The environment of this process with some entries replaced.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& replaced)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        const bool replace = std::any_of(replaced.begin(), replaced.end(), [&](const auto& r) { return r.first == name; });
        if (!replace) {
            result.push_back(text);
        }
    }
    for (const auto& [name, value] : replaced) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// A sanitizer's options with its reports sent to files in `directory`, since the engines'
// error streams end in the interface.
std::string sanitizer_options(const char* variable, const fs::path& directory)
{
    const char* current = std::getenv(variable);
    std::string options = current != nullptr ? current : "";
    if (!options.empty()) {
        options += ":";
    }
    return options + "log_path=" + (directory / "sanitizer").string();
}

std::size_t completed_games(const fs::path& pgn)
{
    const std::vector<PgnGame> games = parse_pgn(read_file(pgn));
    return static_cast<std::size_t>(std::count_if(games.begin(), games.end(), [](const PgnGame& game) {
        return !game.result.empty();
    }));
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class XboardMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kestrova-match-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }

    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "match files kept in " << directory << "\n";
        } else {
            std::error_code ignored;
            fs::remove_all(directory, ignored);
        }
    }

    fs::path directory;
};

// Two games, kestrova White in the first and Black in the second, refereed by xboard.
TEST_F(XboardMatchTest, PlaysWholeGamesAgainstFairymax)
{
    const std::optional<fs::path> xvfb = find_program("Xvfb");
    const std::optional<fs::path> xboard = find_program("xboard");
    const std::optional<fs::path> fairymax = find_program("fairymax");
    ASSERT_TRUE(xvfb && xboard && fairymax) << "Xvfb, xboard and fairymax are needed: run tools/install-deps";

    // The server picks a free display and reports its number.
    ChildProcess display_server(xvfb->string(), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    ASSERT_TRUE(display_server.started());
    ASSERT_TRUE(display_server.read_until("\n", std::chrono::milliseconds(30000))) << display_server.errors();
    std::string display = display_server.output();
    display.erase(std::remove_if(display.begin(), display.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
                  display.end());
    ASSERT_FALSE(display.empty());

    const fs::path pgn = directory / "games.pgn";
    const fs::path debug = directory / "debug.txt";
    const fs::path log = directory / "xboard.log";
    const std::vector<std::string> arguments = {
        xboard->string(),
        "-noGUI", "-xexit", "-saveSettingsOnExit", "false", "-xponder",
        "-fcp", KESTROVA_BINARY, "-fd", directory.string(),
        "-scp", fairymax->string(), "-sd", directory.string(),
        "-mg", std::to_string(MATCH_GAMES), "-tc", "10", "-mps", "40", "-depth", SEARCH_DEPTH,
        "-adjudicateDrawMoves", DRAW_AFTER_MOVES,
        "-sgf", pgn.string(), "-debug", "-nameOfDebugFile", debug.string(),
    };
    const std::vector<std::string> environment = environment_with({
        {"DISPLAY", ":" + display},
        {"HOME", directory.string()},
        {"ASAN_OPTIONS", sanitizer_options("ASAN_OPTIONS", directory)},
        {"UBSAN_OPTIONS", sanitizer_options("UBSAN_OPTIONS", directory)},
    });

    {
        ProcessGroup interface(arguments, environment, log);
        ASSERT_TRUE(interface.started());
        const auto deadline = Clock::now() + MATCH_DEADLINE;
        std::optional<Clock::time_point> all_saved;
        while (Clock::now() < deadline && !interface.leader_ended()) {
            if (!all_saved && completed_games(pgn) >= MATCH_GAMES) {
                all_saved = Clock::now();
            }
            // The interface may stay up after the last game: give it time to end the engines.
            if (all_saved && Clock::now() - *all_saved > EXIT_GRACE) {
                break;
            }
            std::this_thread::sleep_for(POLL_INTERVAL);
        }
        interface.end_all(5s);
    }

    const std::string debug_text = read_file(debug);
    const std::string log_text = read_file(log);
    const std::vector<PgnGame> games = parse_pgn(read_file(pgn));
    ASSERT_EQ(games.size(), static_cast<std::size_t>(MATCH_GAMES)) << log_text;

    for (std::size_t i = 0; i < games.size(); ++i) {
        const PgnGame& game = games[i];
        SCOPED_TRACE("game " + std::to_string(i + 1) + " ending {" + game.termination + "} " + game.result);
        const bool kestrova_white = i % 2 == 0;
        // A name not yet announced when the game starts is the program's file name.
        EXPECT_NE(lower(game.tags.at(kestrova_white ? "White" : "Black")).find("kestrova"), std::string::npos);
        EXPECT_NE(lower(game.tags.at(kestrova_white ? "Black" : "White")).find("fairy"), std::string::npos);

        ASSERT_TRUE(game.result == "1-0" || game.result == "0-1" || game.result == "1/2-1/2");
        EXPECT_EQ(game.tags.at("Result"), game.result);
        for (const char* fault : {"illegal", "false", "forfeit", "exit", "crash", "disconnect", "time"}) {
            EXPECT_EQ(lower(game.termination).find(fault), std::string::npos) << fault;
        }
        ASSERT_FALSE(game.moves.empty());

        const Replay replay = replay_game(game);
        EXPECT_EQ(replay.error, "");
        const bool white_to_move = replay.final_board.side_to_move == SIDE_WHITE;
        if (replay.side_to_move_mated) {
            EXPECT_EQ(game.result, white_to_move ? "0-1" : "1-0");
        }
        if (replay.side_to_move_stalemated) {
            EXPECT_EQ(game.result, "1/2-1/2");
        }
        if (lower(game.termination).find("checkmate") != std::string::npos ||
            lower(game.termination).find("mates") != std::string::npos) {
            EXPECT_TRUE(replay.side_to_move_mated);
        }
    }

    // Neither kestrova nor the interface saw a protocol fault, and nothing crashed.
    std::istringstream lines(debug_text);
    std::string line;
    while (std::getline(lines, line)) {
        const bool from_kestrova = line.find(KESTROVA_LABEL) != std::string::npos;
        if (from_kestrova) {
            EXPECT_EQ(line.find("Illegal move"), std::string::npos) << line;
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        }
        for (const char* fault : {"Illegal move \"", "Forfeit", "False ", "exited unexpectedly", "Sanitizer",
                                  "runtime error"}) {
            EXPECT_EQ(line.find(fault), std::string::npos) << line;
        }
    }
    for (const char* fault : {"Illegal move", "exited unexpectedly", "Sanitizer", "runtime error"}) {
        EXPECT_EQ(log_text.find(fault), std::string::npos) << log_text;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        EXPECT_EQ(entry.path().filename().string().rfind("sanitizer", 0), std::string::npos)
            << read_file(entry.path());
    }
}

}  // namespace
