// tomecraft as a person meets it: the real program in a real window on a private X server,
// driven with xdotool by mouse and keyboard, with GTK's own pickers. Screenshots of every step
// are kept when the test fails.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bookdialog/book_dialog_template.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog_units.h"
#include "tests/bookdialog/fake_compiler.h"
#include "tests/support/interface_run.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* SCREEN = "1600x1200x24";
constexpr std::int32_t SCREEN_WIDTH = 1600;
constexpr std::int32_t SCREEN_HEIGHT = 1200;
constexpr const char* DIALOG_TITLE = "^Ruminor: Create Opening Book$";
constexpr const char* FILE_PICKER_TITLE = "^Tomecraft: Specify the Input PGN File$";
constexpr const char* FOLDER_PICKER_TITLE = "^Tomecraft: Select the Output Folder \\(for Ruminor\\.dat\\)$";
constexpr const char* MESSAGE_BOX_TITLE = "^Tomecraft: Error$";
constexpr auto WINDOW_DEADLINE = 60s;
constexpr auto SETTLE = 700ms;
// How many times a path is typed into a picker, and confirmed each time.
constexpr int PICKER_ATTEMPTS = 3;
// tomecraft has settled when none of its threads ran during this spell.
constexpr auto QUIET_SPELL = 150ms;
// Typing slowly lets the location entry's completion keep up.
constexpr const char* TYPING_DELAY_MS = "80";

// xdotool's search for the visible window whose title matches `pattern`.
std::vector<std::string> titled(const std::string& pattern)
{
    return {"search", "--onlyvisible", "--name", pattern};
}

// The list's popup: tomecraft's one visible window that GTK names after the program, having no
// title of its own.
const std::vector<std::string> LIST_POPUP_SEARCH{"search", "--all", "--onlyvisible", "--class", "--name",
                                                 "^tomecraft$"};

// What a process's threads have done so far: their run time, and whether one of them is running
// or ready to run.
struct Activity {
    std::uint64_t run_ns = 0;
    bool busy = false;
};

Activity activity_of(const std::string& pid)
{
    Activity activity;
    std::error_code error;
    for (const fs::directory_entry& thread : fs::directory_iterator(fs::path("/proc") / pid / "task", error)) {
        // The state follows the parenthesised name, which may itself hold parentheses.
        const std::string stat = read_file(thread.path() / "stat");
        const std::size_t name_end = stat.rfind(')');
        activity.busy = activity.busy || (name_end != std::string::npos && stat.compare(name_end, 3, ") R") == 0);
        std::uint64_t run_ns = 0;
        std::istringstream(read_file(thread.path() / "schedstat")) >> run_ns;
        activity.run_ns += run_ns;
    }
    return activity;
}

struct Geometry {
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t width = -1;
    std::int32_t height = -1;
};

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xdotool = find_program("xdotool");
        import = find_program("import");
        ASSERT_TRUE(xdotool && import) << "xdotool and imagemagick are needed: run tools/install-deps";
        ASSERT_FALSE(scratch.path().empty());
        display.emplace(SCREEN);
        ASSERT_FALSE(display->name().empty()) << display->errors();
        // xdotool and import, started from here, find the display through the environment.
        setenv("DISPLAY", display->name().c_str(), 1);
        for (const char* folder : {"home", "config", "data", "cache", "runtime"}) {
            fs::create_directories(scratch.path() / folder);
        }
        fs::permissions(scratch.path() / "runtime", fs::perms::owner_all);
    }

    // tomecraft with a private home and settings, and PATH = `path`.
    void start_tomecraft(const std::string& path)
    {
        const fs::path& root = scratch.path();
        const std::vector<std::string> environment = environment_with({
            {"DISPLAY", display->name()},
            {"PATH", path},
            {"HOME", (root / "home").string()},
            {"XDG_CONFIG_HOME", (root / "config").string()},
            {"XDG_DATA_HOME", (root / "data").string()},
            {"XDG_CACHE_HOME", (root / "cache").string()},
            {"XDG_RUNTIME_DIR", (root / "runtime").string()},
            {"GSETTINGS_BACKEND", "memory"},
            {"NO_AT_BRIDGE", "1"},
            {"ASAN_OPTIONS", sanitizer_options("ASAN_OPTIONS", root)},
            {"UBSAN_OPTIONS", sanitizer_options("UBSAN_OPTIONS", root)},
        });
        tomecraft.emplace(std::vector<std::string>{TOMECRAFT_BINARY}, environment, log());
        ASSERT_TRUE(tomecraft->started());
    }

    fs::path log() const { return scratch.path() / "tomecraft.log"; }

    // Runs xdotool with `arguments`; its standard output.
    std::string run_xdotool(const std::vector<std::string>& arguments)
    {
        ChildProcess tool(xdotool->string(), arguments);
        tool.wait_for_exit(std::chrono::milliseconds(20000));
        return tool.output();
    }

    // The first window whose name matches `pattern`, once it is there.
    std::optional<std::string> wait_for_window(const std::string& pattern) { return wait_for(titled(pattern)); }

    bool window_gone(const std::string& pattern, std::chrono::milliseconds within)
    {
        return gone(titled(pattern), within);
    }

    // The first window xdotool's `search` finds, once there is one.
    std::optional<std::string> wait_for(const std::vector<std::string>& search)
    {
        const auto deadline = Clock::now() + WINDOW_DEADLINE;
        while (Clock::now() < deadline) {
            std::istringstream found(run_xdotool(search));
            std::string window;
            if (found >> window) {
                return window;
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    // True once xdotool's `search` finds no window, looking until `within` has passed.
    bool gone(const std::vector<std::string>& search, std::chrono::milliseconds within)
    {
        const auto deadline = Clock::now() + within;
        do {
            if (run_xdotool(search).empty()) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        } while (Clock::now() < deadline);
        return false;
    }

    Geometry geometry_of(const std::string& window)
    {
        Geometry result;
        std::istringstream lines(run_xdotool({"getwindowgeometry", "--shell", window}));
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, equals);
            const std::int32_t value = std::stoi(line.substr(equals + 1));
            if (key == "X") {
                result.x = value;
            } else if (key == "Y") {
                result.y = value;
            } else if (key == "WIDTH") {
                result.width = value;
            } else if (key == "HEIGHT") {
                result.height = value;
            }
        }
        return result;
    }

    // The dialog's geometry once it stands centred on the screen, where tomecraft puts it; the
    // last one seen when it does not by the deadline.
    Geometry centred_dialog(const std::string& window)
    {
        const auto centred = [](const Geometry& seen) {
            return seen.x == (SCREEN_WIDTH - seen.width) / 2 && seen.y == (SCREEN_HEIGHT - seen.height) / 2;
        };
        const auto deadline = Clock::now() + WINDOW_DEADLINE;
        Geometry seen = geometry_of(window);
        while (!centred(seen) && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            seen = geometry_of(window);
        }
        return seen;
    }

    // The window's "upper-left" lines of xwininfo: its client area's origin on the screen
    // ("Absolute ...") and within its frame ("Relative ...").
    std::map<std::string, std::int32_t> placement_of(const fs::path& xwininfo, const std::string& window)
    {
        ChildProcess info(xwininfo.string(), {"-id", window});
        info.wait_for_exit(std::chrono::milliseconds(20000));
        std::map<std::string, std::int32_t> values;
        std::istringstream lines(info.output());
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t start = line.find_first_not_of(' ');
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos && line.find("upper-left") != std::string::npos) {
                values[line.substr(start, colon - start)] = std::stoi(line.substr(colon + 1));
            }
        }
        return values;
    }

    // A click in the middle of the control at (x, y, width, height) dialog units.
    void click_control_at(const Geometry& dialog, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        const Rect rect = dialog_rect_pixels(x, y, width, height, units);
        run_xdotool({"mousemove", std::to_string(dialog.x + (rect.left + rect.right) / 2),
                     std::to_string(dialog.y + (rect.top + rect.bottom) / 2), "click", "1"});
    }

    void focus(const std::string& window) { run_xdotool({"windowfocus", "--sync", window}); }

    // Waits until tomecraft has handled all it was sent: none of its threads is running, nor ran
    // during a quiet spell. A picker still loading a folder may take the focus from its location
    // when the folder comes in, and the keys typed meanwhile go astray; and only a settled picker
    // shows whether a Return was taken. False when tomecraft is still busy at the deadline.
    bool wait_until_settled()
    {
        std::string pid;
        std::istringstream(run_xdotool({"search", "--onlyvisible", "--name", DIALOG_TITLE, "getwindowpid"})) >> pid;
        if (pid.empty()) {
            return false;
        }
        const auto deadline = Clock::now() + WINDOW_DEADLINE;
        Activity before = activity_of(pid);
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(QUIET_SPELL);
            const Activity now = activity_of(pid);
            if (!before.busy && !now.busy && now.run_ns == before.run_ns) {
                return true;
            }
            before = now;
        }
        return false;
    }

    // Gives the window titled by `pattern` the focus and sends it `keys` (xdotool's key or type
    // command), all in one xdotool run that sends nothing when no such window is open at that
    // moment: a key meant for a picker that has just closed would reach the dialog's focused
    // button and open a second picker. The pointer is parked in the screen's empty corner first,
    // so a key that still comes just after the window closed goes to no window. True when sent.
    bool send_while_open(const std::string& pattern, const std::vector<std::string>& keys)
    {
        std::vector<std::string> arguments{"mousemove", "0", "0"};
        const std::vector<std::string> search = titled(pattern);
        arguments.insert(arguments.end(), search.begin(), search.end());
        arguments.insert(arguments.end(), {"windowfocus", "--sync"});
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        ChildProcess tool(xdotool->string(), arguments);
        const std::optional<ExitStatus> status = tool.wait_for_exit(std::chrono::milliseconds(20000));
        return status && status->exited && status->code == 0;
    }

    // Types `path` into the settled picker's location and presses Return; false when the picker
    // closed on the way. Whatever the picker shows (its list, its search, or its location
    // already), Ctrl+L and a slash leave the location shown with the focus, and Ctrl+A selects
    // what it holds for the path to replace: Ctrl+L alone hides a location that has the focus,
    // and a slash alone goes into the search.
    bool type_location(const std::string& pattern, const std::string& path)
    {
        return wait_until_settled() &&
               send_while_open(pattern, {"key", "--clearmodifiers", "ctrl+l", "slash", "ctrl+a"}) &&
               wait_until_settled() && send_while_open(pattern, {"type", "--delay", TYPING_DELAY_MS, path}) &&
               send_while_open(pattern, {"key", "Return"});
    }

    // Types `path` into the picker's location and confirms it until the picker closes, typing it
    // again when Returns do not close it: the location's completion may take a Return. Whether
    // the picker closed is looked at once tomecraft has settled.
    bool choose_in_picker(const std::string& pattern, const std::string& path, const std::string& step)
    {
        for (int typing = 0; typing < PICKER_ATTEMPTS; ++typing) {
            type_location(pattern, path);
            for (int confirming = 0; confirming < PICKER_ATTEMPTS; ++confirming) {
                wait_until_settled();
                if (window_gone(pattern, 0ms)) {
                    return true;
                }
                snapshot(step + "-" + std::to_string(typing) + "-still-open-" + std::to_string(confirming));
                send_while_open(pattern, {"key", "Return"});
            }
        }
        wait_until_settled();
        return window_gone(pattern, 0ms);
    }

    void snapshot(const std::string& step)
    {
        ChildProcess shot(import->string(), {"-window", "root", (scratch.path() / (step + ".png")).string()});
        shot.wait_for_exit(std::chrono::milliseconds(20000));
    }

    // Picks the PGN file (a missing name first, which the picker must not take) and the folder.
    void pick_both(const Geometry& dialog, const std::string& pgn, const std::string& folder)
    {
        click_control_at(dialog, 5, 5, 100, 15);
        ASSERT_TRUE(wait_for_window(FILE_PICKER_TITLE).has_value());
        ASSERT_TRUE(type_location(FILE_PICKER_TITLE, (fs::path(pgn).parent_path() / "missing.pgn").string()));
        EXPECT_TRUE(wait_until_settled());
        snapshot("2-missing-file-typed");
        EXPECT_FALSE(window_gone(FILE_PICKER_TITLE, 0ms)) << "the picker took a missing file";
        ASSERT_TRUE(choose_in_picker(FILE_PICKER_TITLE, pgn, "3-file"));
        snapshot("3-file-picked");

        click_control_at(dialog, 5, 25, 100, 15);
        ASSERT_TRUE(wait_for_window(FOLDER_PICKER_TITLE).has_value());
        ASSERT_TRUE(choose_in_picker(FOLDER_PICKER_TITLE, folder, "4-folder"));
        snapshot("4-folder-picked");
    }

    // Waits for tomecraft to end by itself; its exit status.
    std::optional<int> wait_for_exit()
    {
        const auto deadline = Clock::now() + WINDOW_DEADLINE;
        while (!tomecraft->leader_ended() && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        tomecraft->end_all(5s);
        return tomecraft->exit_code();
    }

    // No sanitizer reports, and no GTK warning of a widget misused.
    void expect_clean_run()
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path())) {
            EXPECT_NE(entry.path().filename().string().rfind("sanitizer", 0), 0U) << read_file(entry.path());
        }
        EXPECT_EQ(read_file(log()).find("-CRITICAL"), std::string::npos) << read_file(log());
    }

    // The dialog's base units as tomecraft measures them on this display.
    void measure_units()
    {
        ASSERT_TRUE(open_display());
        const std::optional<DialogTemplate> dialog = parse_dialog_template(book_dialog_template());
        ASSERT_TRUE(dialog.has_value());
        units = measure_base_units(dialog->font_name, dialog->font_size);
        ASSERT_GT(units.width, 0);
        ASSERT_GT(units.height, 0);
    }

    ScratchFolder scratch{"tomecraft-window"};
    std::optional<VirtualDisplay> display;
    std::optional<ProcessGroup> window_manager;
    std::optional<ProcessGroup> tomecraft;
    std::optional<fs::path> xdotool;
    std::optional<fs::path> import;
    BaseUnits units;
};

TEST_F(RealWindowTest, PicksBothPathsSetsTheListAndStartsTheCompiler)
{
    const fs::path bin = scratch.path() / "bin";
    place_fake_compiler(bin);
    const fs::path games = scratch.path() / "games dir" / "my games & more.pgn";
    fs::create_directories(games.parent_path());
    std::ofstream(games) << "[Event \"test\"]\n\n1. e4 *\n";
    const fs::path books = scratch.path() / "out dir";
    fs::create_directories(books);
    measure_units();
    start_tomecraft(bin.string() + ":/usr/bin:/bin");

    const std::optional<std::string> window = wait_for_window(DIALOG_TITLE);
    ASSERT_TRUE(window.has_value()) << read_file(log());
    const Geometry dialog = centred_dialog(*window);
    snapshot("1-started");
    EXPECT_EQ(dialog.width, horizontal_pixels(330, units));
    EXPECT_EQ(dialog.height, vertical_pixels(100, units));
    EXPECT_EQ(dialog.x, (SCREEN_WIDTH - dialog.width) / 2);
    EXPECT_EQ(dialog.y, (SCREEN_HEIGHT - dialog.height) / 2);

    // The create button is disabled: a click on it does nothing.
    click_control_at(dialog, 50, 80, 100, 15);
    EXPECT_TRUE(wait_until_settled());
    EXPECT_FALSE(window_gone(DIALOG_TITLE, 0ms));
    EXPECT_FALSE(wait_for_record(bin, 0ms).has_value());

    pick_both(dialog, games.string(), books.string());
    // The list opens with a click on its closed box (the top of its rectangle); once its popup is
    // shown, holding the keyboard, the keys take its last entry, 99 plies.
    click_control_at(dialog, 5, 50, 100, 10);
    ASSERT_TRUE(wait_for(LIST_POPUP_SEARCH).has_value()) << "the list did not open";
    run_xdotool({"key", "End", "Return"});
    ASSERT_TRUE(gone(LIST_POPUP_SEARCH, WINDOW_DEADLINE)) << "the list stayed open";
    snapshot("5-list-set");

    click_control_at(dialog, 50, 80, 100, 15);
    EXPECT_EQ(wait_for_exit(), 0) << read_file(log());
    const std::optional<CompilerRecord> record = wait_for_record(bin);
    ASSERT_TRUE(record.has_value()) << read_file(log());
    EXPECT_EQ(record->arguments, (std::vector<std::string>{"Tomepress.exe", "-99",
                                                           "-o" + (books / "Ruminor.dat").string(), games.string()}));
    EXPECT_EQ(record->descriptors, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(record->own_session);
    EXPECT_EQ(read_book(books / "Ruminor.dat").format_mark, 11);
    expect_clean_run();
}

TEST_F(RealWindowTest, AMissingCompilerIsReportedInABoxAndTheProgramEndsWithZero)
{
    const fs::path games = scratch.path() / "games" / "all.pgn";
    fs::create_directories(games.parent_path());
    std::ofstream(games) << "*\n";
    measure_units();
    start_tomecraft("/usr/bin:/bin");
    const std::optional<std::string> window = wait_for_window(DIALOG_TITLE);
    ASSERT_TRUE(window.has_value()) << read_file(log());
    const Geometry dialog = centred_dialog(*window);
    pick_both(dialog, games.string(), scratch.path().string());
    click_control_at(dialog, 50, 80, 100, 15);
    // The message box says it over the dialog; the program ends once it is closed.
    const std::optional<std::string> box = wait_for_window(MESSAGE_BOX_TITLE);
    ASSERT_TRUE(box.has_value()) << read_file(log());
    EXPECT_TRUE(wait_until_settled());
    snapshot("5-message-box");
    EXPECT_FALSE(window_gone(DIALOG_TITLE, 0ms)) << "the dialog went before the box was closed";
    EXPECT_TRUE(send_while_open(MESSAGE_BOX_TITLE, {"key", "Return"}));
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_NE(read_file(log()).find("tomecraft: cannot start Tomepress.exe: not found in tomecraft's folder or on PATH\n"),
              std::string::npos)
        << read_file(log());
    expect_clean_run();
}

TEST_F(RealWindowTest, EscapeEndsTheProgramWithoutStartingAnything)
{
    const fs::path bin = scratch.path() / "bin";
    place_fake_compiler(bin);
    start_tomecraft(bin.string() + ":/usr/bin:/bin");
    const std::optional<std::string> window = wait_for_window(DIALOG_TITLE);
    ASSERT_TRUE(window.has_value()) << read_file(log());
    focus(*window);
    run_xdotool({"key", "Escape"});
    EXPECT_EQ(wait_for_exit(), 0) << read_file(log());
    EXPECT_FALSE(wait_for_record(bin, SETTLE).has_value());
    expect_clean_run();
}

// Under a window manager that frames the dialog with a title bar, the dialog stays where it is
// while its messages are handled (a picker opened and cancelled), instead of sliding down.
TEST_F(RealWindowTest, UnderAWindowManagerTheDialogStaysInPlace)
{
    const std::optional<fs::path> twm = find_program("twm");
    const std::optional<fs::path> xwininfo = find_program("xwininfo");
    ASSERT_TRUE(twm && xwininfo) << "twm, xfonts-base and x11-utils are needed: run tools/install-deps";
    const fs::path settings = scratch.path() / "twmrc";
    std::ofstream(settings) << "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n"
                               "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                               "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
    window_manager.emplace(std::vector<std::string>{twm->string(), "-f", settings.string()},
                           environment_with({{"DISPLAY", display->name()}}), scratch.path() / "twm.log");
    ASSERT_TRUE(window_manager->started());
    measure_units();
    start_tomecraft("/usr/bin:/bin");
    const std::optional<std::string> window = wait_for_window(DIALOG_TITLE);
    ASSERT_TRUE(window.has_value()) << read_file(log());

    const auto placement = [&] { return placement_of(*xwininfo, *window); };
    const auto deadline = Clock::now() + WINDOW_DEADLINE;
    while (placement()["Relative upper-left Y"] <= 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GT(placement()["Relative upper-left Y"], 0) << "the window manager put no title bar on the dialog";
    std::this_thread::sleep_for(SETTLE);
    const std::int32_t x = placement()["Absolute upper-left X"];
    const std::int32_t y = placement()["Absolute upper-left Y"];
    snapshot("1-framed");

    for (int round = 0; round < 2; ++round) {
        const Rect button = dialog_rect_pixels(5, 5, 100, 15, units);
        run_xdotool({"mousemove", std::to_string(x + (button.left + button.right) / 2),
                     std::to_string(y + (button.top + button.bottom) / 2), "click", "1"});
        const std::optional<std::string> picker = wait_for_window(FILE_PICKER_TITLE);
        ASSERT_TRUE(picker.has_value());
        focus(*picker);
        run_xdotool({"key", "Escape"});
        ASSERT_TRUE(window_gone(FILE_PICKER_TITLE, 5000ms));
        std::this_thread::sleep_for(SETTLE);
        snapshot("2-after-picker-" + std::to_string(round));
        EXPECT_EQ(placement()["Absolute upper-left X"], x);
        EXPECT_EQ(placement()["Absolute upper-left Y"], y);
    }
    focus(*window);
    run_xdotool({"key", "Escape"});
    EXPECT_EQ(wait_for_exit(), 0) << read_file(log());
    expect_clean_run();
}

}  // namespace

namespace {

TEST(TomecraftWithoutDisplay, SaysSoAndEndsWithZero)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ChildProcess tomecraft(TOMECRAFT_BINARY);
    ASSERT_TRUE(tomecraft.started());
    const std::optional<ExitStatus> status = tomecraft.wait_for_exit(std::chrono::milliseconds(20000));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_NE(tomecraft.errors().find("tomecraft: cannot open the display\n"), std::string::npos) << tomecraft.errors();
}

}  // namespace
