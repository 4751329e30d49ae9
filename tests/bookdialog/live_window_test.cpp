// The dialog on the screen as the person sees it: this test program shows tomecraft's dialog on
// a private X server, the person's keys and clicks come from xdotool, and the test reads what
// the window shows straight from its widgets (focus, label texts, sensitivity, the file
// chooser's filters, the message box).

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bookdialog/book_dialog.h"
#include "bookdialog/book_dialog_template.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/dialog_record.h"
#include "platform/dialog/pickers.h"
#include "tests/bookdialog/fake_compiler.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto SCREEN_DEADLINE = 30s;
constexpr std::intptr_t CREATED = 1;
constexpr std::intptr_t CANCELLED = 2;
constexpr std::intptr_t LEFT_OPEN = 99;  // the test had to end the dialog itself
constexpr std::int32_t NO_CONTROL = 0;
constexpr const char* DIALOG_TITLE = "^Ruminor: Create Opening Book$";
constexpr const char* FILE_PICKER_TITLE = "^Tomecraft: Specify the Input PGN File$";
constexpr const char* BOX_TITLE = "^Tomecraft: Error$";

// One X server, home and GTK for the whole test program: GTK opens its display only once.
struct LiveScreen {
    TempFolder home{"tomecraft-live"};
    std::optional<VirtualDisplay> display;
    bool ready = false;
};

const LiveScreen& live_screen()
{
    static LiveScreen screen;
    static const bool opened = [] {
        screen.display.emplace("1280x1024x24");
        if (screen.display->name().empty() || screen.home.path().empty()) {
            return false;
        }
        setenv("DISPLAY", screen.display->name().c_str(), 1);
        setenv("HOME", screen.home.path().c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const fs::path folder = screen.home.path() / variable;
            fs::create_directories(folder);
            setenv(variable, folder.c_str(), 1);
        }
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        return open_display();
    }();
    screen.ready = opened;
    return screen;
}

// The dialog while it is shown; touched on GTK's thread only.
Window* shown_dialog = nullptr;

std::intptr_t recording_procedure(Window* dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    if (message == WM_INITDIALOG) {
        shown_dialog = dialog;
    }
    return book_dialog_proc(dialog, message, wparam, lparam);
}

GtkWidget* dialog_window()
{
    return shown_dialog != nullptr && shown_dialog->view != nullptr ? GTK_WIDGET(shown_dialog->view) : nullptr;
}

// The widget that shows control `id`: the child of the dialog's layout placed at the control's
// rectangle.
GtkWidget* control_widget(std::int32_t id)
{
    GtkWidget* window = dialog_window();
    const Window* control = window != nullptr ? get_dlg_item(shown_dialog, id) : nullptr;
    if (control == nullptr) {
        return nullptr;
    }
    GtkWidget* layout = gtk_bin_get_child(GTK_BIN(window));
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
    for (GList* child = children; child != nullptr; child = child->next) {
        gint x = -1;
        gint y = -1;
        gtk_container_child_get(GTK_CONTAINER(layout), GTK_WIDGET(child->data), "x", &x, "y", &y, nullptr);
        if (x == control->rect.left && y == control->rect.top) {
            found = GTK_WIDGET(child->data);
        }
    }
    g_list_free(children);
    return found;
}

// The first widget of `type` at or inside `widget`.
GtkWidget* widget_in(GtkWidget* widget, GType type)
{
    if (widget == nullptr || G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        return widget;
    }
    if (!GTK_IS_CONTAINER(widget)) {
        return nullptr;
    }
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = widget_in(GTK_WIDGET(child->data), type);
    }
    g_list_free(children);
    return found;
}

GtkLabel* label_in(GtkWidget* widget)
{
    return GTK_LABEL(widget_in(widget, GTK_TYPE_LABEL));
}

// The top-level window of `type` on the screen, other than the dialog itself.
GtkWidget* other_window(GType type)
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        GtkWidget* widget = GTK_WIDGET(window->data);
        if (widget != dialog_window() && G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_get_mapped(widget)) {
            found = widget;
        }
    }
    g_list_free(windows);
    return found;
}

// The control that holds the keyboard focus; NO_CONTROL when none does.
std::int32_t focused_control()
{
    GtkWidget* window = dialog_window();
    GtkWidget* focus = window != nullptr ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
    for (const std::int32_t id : {SELECT_PGN_BUTTON_ID, SELECT_FOLDER_BUTTON_ID, PGN_PATH_LABEL_ID,
                                  OUTPUT_FOLDER_LABEL_ID, PLY_LIMIT_LIST_ID, CREATE_BUTTON_ID, CANCEL_BUTTON_ID}) {
        GtkWidget* widget = control_widget(id);
        if (focus != nullptr && widget != nullptr && (focus == widget || gtk_widget_is_ancestor(focus, widget))) {
            return id;
        }
    }
    return NO_CONTROL;
}

// The text the control's label shows.
std::string label_text(std::int32_t id)
{
    GtkLabel* label = label_in(control_widget(id));
    return label != nullptr ? std::string(gtk_label_get_text(label)) : std::string("<no label>");
}

bool drawn_enabled(std::int32_t id)
{
    GtkWidget* widget = control_widget(id);
    return widget != nullptr && gtk_widget_is_sensitive(widget) != FALSE;
}

// True for a control whose template style holds the tab stop.
bool has_tab_stop_style(std::int32_t id)
{
    const Window* control = shown_dialog != nullptr ? get_dlg_item(shown_dialog, id) : nullptr;
    return control != nullptr && (control->style & WS_TABSTOP) != 0;
}

// Adds one to the count at `data`, and lets the key go on to the dialog.
gboolean count_key(GtkWidget*, GdkEventKey*, gpointer data)
{
    ++*static_cast<std::int32_t*>(data);
    return FALSE;
}

// Names in a folder of games: PGN files named in any letter case, and a text file.
const std::vector<std::string> GAMES_FOLDER_NAMES{"GAMES.PGN", "Mixed.Pgn", "game.pgn", "notes.txt"};
const std::vector<std::string> PGN_NAMES{"GAMES.PGN", "Mixed.Pgn", "game.pgn"};

// A file filter as the chooser shows it: its name and which of GAMES_FOLDER_NAMES it lets through.
struct FilterSeen {
    std::string name;
    std::vector<std::string> takes;
    bool operator==(const FilterSeen&) const = default;
};

void PrintTo(const FilterSeen& filter, std::ostream* out)
{
    *out << "{\"" << filter.name << "\" takes";
    for (const std::string& name : filter.takes) {
        *out << " " << name;
    }
    *out << "}";
}

bool filter_takes(GtkFileFilter* filter, const std::string& name)
{
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = name.c_str();
    return gtk_file_filter_filter(filter, &info) != FALSE;
}

FilterSeen filter_seen(GtkFileFilter* filter)
{
    const char* name = gtk_file_filter_get_name(filter);
    FilterSeen seen{name != nullptr ? name : "", {}};
    for (const std::string& file : GAMES_FOLDER_NAMES) {
        if (filter_takes(filter, file)) {
            seen.takes.push_back(file);
        }
    }
    return seen;
}

// The title of a window other than the dialog, and whether the dialog owns it.
struct WindowSeen {
    std::string title;
    bool owned_by_dialog = false;
};

WindowSeen window_seen(GtkWidget* window)
{
    return WindowSeen{gtk_window_get_title(GTK_WINDOW(window)),
                      GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(window))) == dialog_window()};
}

// What the open file chooser shows: its window, its filters and the one in use.
struct ChooserSeen {
    WindowSeen window;
    std::vector<FilterSeen> filters;
    std::string filter_in_use;
};

std::optional<ChooserSeen> chooser_on_screen()
{
    GtkWidget* chooser = other_window(GTK_TYPE_FILE_CHOOSER_DIALOG);
    if (chooser == nullptr) {
        return std::nullopt;
    }
    ChooserSeen seen{window_seen(chooser), {}, {}};
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
    for (GSList* item = filters; item != nullptr; item = item->next) {
        seen.filters.push_back(filter_seen(GTK_FILE_FILTER(item->data)));
    }
    g_slist_free(filters);
    GtkFileFilter* in_use = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
    if (in_use != nullptr && gtk_file_filter_get_name(in_use) != nullptr) {
        seen.filter_in_use = gtk_file_filter_get_name(in_use);
    }
    return seen;
}

// The names the open file chooser's file view lists: the files of its folder that its filter
// lets through.
std::set<std::string> names_listed()
{
    std::set<std::string> names;
    GtkWidget* view = widget_in(other_window(GTK_TYPE_FILE_CHOOSER_DIALOG), GTK_TYPE_TREE_VIEW);
    GtkTreeModel* model = view != nullptr ? gtk_tree_view_get_model(GTK_TREE_VIEW(view)) : nullptr;
    if (model == nullptr) {
        return names;
    }
    // Each row keeps its file in the model's column of files.
    gint file_column = -1;
    for (gint column = 0; column < gtk_tree_model_get_n_columns(model) && file_column < 0; ++column) {
        if (g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_FILE)) {
            file_column = column;
        }
    }
    GtkTreeIter row;
    for (gboolean more = file_column >= 0 && gtk_tree_model_get_iter_first(model, &row); more != FALSE;
         more = gtk_tree_model_iter_next(model, &row)) {
        GFile* file = nullptr;
        gtk_tree_model_get(model, &row, file_column, &file, -1);
        if (file != nullptr) {
            gchar* name = g_file_get_basename(file);
            names.insert(name);
            g_free(name);
            g_object_unref(file);
        }
    }
    return names;
}

// What the open message box shows.
struct BoxSeen {
    WindowSeen window;
    std::string text;
    bool error = false;
};

std::optional<BoxSeen> box_on_screen()
{
    GtkWidget* box = other_window(GTK_TYPE_MESSAGE_DIALOG);
    if (box == nullptr) {
        return std::nullopt;
    }
    gchar* text = nullptr;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(box, "text", &text, "message-type", &type, nullptr);
    BoxSeen seen{window_seen(box), text != nullptr ? text : "", type == GTK_MESSAGE_ERROR};
    g_free(text);
    return seen;
}

// The driving of one dialog: the dialog runs on this thread as tomecraft runs it; `script` runs
// on a second thread, acts through xdotool and reads the screen through on_screen.
class LiveDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xdotool = find_program("xdotool");
        ASSERT_TRUE(xdotool.has_value()) << "xdotool is needed: run tools/install-deps";
        ASSERT_TRUE(live_screen().ready) << "no private X server: run tools/install-deps";
        ASSERT_FALSE(scratch.path().empty());
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "";
        setenv("PATH", bin().c_str(), 1);
    }

    void TearDown() override
    {
        set_picker_answerer({});
        setenv("PATH", saved_path.c_str(), 1);
    }

    fs::path bin() const { return scratch.path() / "bin"; }

    // Shows the dialog until it ends while `script` drives it; the dialog's result (LEFT_OPEN
    // when the script did not end it).
    std::intptr_t run_dialog(const std::function<void()>& script)
    {
        std::atomic<bool> script_done{false};
        running = true;
        std::thread driver([&] {
            script();
            // Every script ends the dialog as the person does; what it leaves open is ended.
            const auto deadline = Clock::now() + SCREEN_DEADLINE;
            while (running && Clock::now() < deadline) {
                std::this_thread::sleep_for(20ms);
            }
            end_what_is_left();
            script_done = true;
        });
        const std::intptr_t result =
            dialog_box_indirect_param(book_dialog_template(), get_desktop_window(), recording_procedure, 0);
        shown_dialog = nullptr;
        running = false;
        // The script may still ask the screen something after the dialog ended.
        while (!script_done) {
            while (gtk_events_pending()) {
                gtk_main_iteration();
            }
            std::this_thread::sleep_for(10ms);
        }
        driver.join();
        return result;
    }

    // Runs `step` on the dialog's thread and gives back its result.
    template <typename Step>
    auto on_screen(Step step) -> decltype(step())
    {
        using Result = decltype(step());
        struct Call {
            std::function<Result()> step;
            std::promise<Result> result;
        };
        auto* call = new Call{step, {}};
        std::future<Result> result = call->result.get_future();
        g_idle_add(
            [](gpointer data) -> gboolean {
                std::unique_ptr<Call> owned(static_cast<Call*>(data));
                owned->result.set_value(owned->step());
                return G_SOURCE_REMOVE;
            },
            call);
        return result.get();
    }

    // Asks `look` on the screen until `wanted` holds for what it sees, or the deadline passes;
    // the last thing seen.
    template <typename Look, typename Wanted>
    auto wait_to_see(Look look, Wanted wanted) -> decltype(look())
    {
        const auto deadline = Clock::now() + SCREEN_DEADLINE;
        auto seen = on_screen(look);
        while (!wanted(seen) && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            seen = on_screen(look);
        }
        return seen;
    }

    std::int32_t wait_for_focus_on(std::int32_t id)
    {
        return wait_to_see(focused_control, [id](std::int32_t seen) { return seen == id; });
    }

    std::string wait_for_label(std::int32_t id, const std::string& text)
    {
        return wait_to_see([id] { return label_text(id); }, [&text](const std::string& seen) { return seen == text; });
    }

    bool wait_for_enabled(std::int32_t id)
    {
        return wait_to_see([id] { return drawn_enabled(id); }, [](bool enabled) { return enabled; });
    }

    // Counts from now on the keys the dialog's window receives (keys_seen).
    void count_keys()
    {
        on_screen([this] {
            keys_seen = 0;
            g_signal_connect(dialog_window(), "key-press-event", G_CALLBACK(count_key), &keys_seen);
            return true;
        });
    }

    // Puts the focus on control `id` straight away, as a click would; the control that has it.
    std::int32_t focus_on(std::int32_t id)
    {
        on_screen([id] {
            gtk_widget_grab_focus(control_widget(id));
            return true;
        });
        return wait_for_focus_on(id);
    }

    // Presses `key` with the focus on control `from`; the control that has the focus once the
    // dialog has handled the key.
    std::int32_t focus_after(const std::string& window, std::int32_t from, const std::string& key)
    {
        EXPECT_EQ(focus_on(from), from);
        const std::int32_t before = on_screen([this] { return keys_seen; });
        press_keys(window, key);
        EXPECT_GT(wait_to_see([this] { return keys_seen; }, [before](std::int32_t seen) { return seen > before; }),
                  before)
            << key << " never reached the dialog";
        return on_screen(focused_control);
    }

    // The arrow keys from each of `buttons` leave the focus on a control with the tab-stop style.
    void expect_arrows_keep_to_tab_stops(const std::string& window, const std::vector<std::int32_t>& buttons)
    {
        for (const std::int32_t button : buttons) {
            for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
                const std::int32_t landed = focus_after(window, button, arrow);
                EXPECT_TRUE(on_screen([landed] { return has_tab_stop_style(landed); }))
                    << arrow << " from control " << button << " left the focus on control " << landed;
            }
        }
    }

    // The X window, as xdotool names it, of the visible window whose title matches `pattern`.
    std::string xid_on_screen(const std::string& pattern = DIALOG_TITLE)
    {
        std::string window;
        const auto deadline = Clock::now() + SCREEN_DEADLINE;
        while (window.empty() && Clock::now() < deadline) {
            ChildProcess search(xdotool->string(), {"search", "--onlyvisible", "--name", pattern});
            search.wait_for_exit(std::chrono::milliseconds(20000));
            std::istringstream(search.output()) >> window;
            if (window.empty()) {
                std::this_thread::sleep_for(50ms);
            }
        }
        return window;
    }

    void run_xdotool(const std::vector<std::string>& arguments)
    {
        ChildProcess tool(xdotool->string(), arguments);
        tool.wait_for_exit(std::chrono::milliseconds(20000));
    }

    void press_keys(const std::string& window, const std::string& keys)
    {
        run_xdotool({"windowfocus", "--sync", window});
        run_xdotool({"key", "--clearmodifiers", keys});
    }

    // A click in the middle of control `id`, on the screen.
    void click(std::int32_t id)
    {
        const std::optional<std::pair<std::int32_t, std::int32_t>> point = on_screen([id] {
            GtkWidget* window = dialog_window();
            const Window* control = window != nullptr ? get_dlg_item(shown_dialog, id) : nullptr;
            std::optional<std::pair<std::int32_t, std::int32_t>> middle;
            gint x = 0;
            gint y = 0;
            if (control != nullptr && gtk_widget_get_window(window) != nullptr) {
                gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
                middle.emplace(x + (control->rect.left + control->rect.right) / 2,
                               y + (control->rect.top + control->rect.bottom) / 2);
            }
            return middle;
        });
        ASSERT_TRUE(point.has_value());
        run_xdotool({"mousemove", std::to_string(point->first), std::to_string(point->second), "click", "1"});
    }

    // The pickers answer these paths in turn, without showing GTK's dialogs.
    void answer_pickers_with(std::vector<std::string> paths)
    {
        on_screen([paths = std::move(paths)] {
            auto queue = std::make_shared<std::vector<std::string>>(paths);
            set_picker_answerer([queue](const PickerQuestion&) {
                std::optional<PickedItem> answer;
                if (!queue->empty()) {
                    answer = PickedItem{queue->front()};
                    queue->erase(queue->begin());
                }
                return answer;
            });
            return true;
        });
    }

    // What `look` reads from a window once it is on the screen.
    template <typename Look>
    auto wait_for(Look look) -> decltype(look())
    {
        return wait_to_see(look, [](const auto& seen) { return seen.has_value(); });
    }

    bool window_closed(GType type)
    {
        return wait_to_see([type] { return other_window(type) == nullptr; }, [](bool closed) { return closed; });
    }

    // Closes the message box as the person does: Return on its OK button.
    void close_box()
    {
        press_keys(xid_on_screen(BOX_TITLE), "Return");
        EXPECT_TRUE(window_closed(GTK_TYPE_MESSAGE_DIALOG)) << "the message box stayed open";
    }

    // The window system's close request, as a window manager sends it for the close box.
    void request_close()
    {
        ChildProcess sender(SEND_CLOSE_REQUEST, {xid_on_screen()});
        const std::optional<ExitStatus> status = sender.wait_for_exit(std::chrono::milliseconds(20000));
        ASSERT_TRUE(status && status->exited && status->code == 0) << sender.output();
    }

    // A dialog the script left open is ended with LEFT_OPEN, after closing what it shows.
    void end_what_is_left()
    {
        const auto deadline = Clock::now() + SCREEN_DEADLINE;
        while (running && Clock::now() < deadline) {
            on_screen([] {
                for (const GType type : {GTK_TYPE_MESSAGE_DIALOG, GTK_TYPE_FILE_CHOOSER_DIALOG}) {
                    if (GtkWidget* other = other_window(type)) {
                        gtk_dialog_response(GTK_DIALOG(other), GTK_RESPONSE_CANCEL);
                    }
                }
                if (shown_dialog != nullptr && !shown_dialog->ended) {
                    end_dialog(shown_dialog, LEFT_OPEN);
                }
                return true;
            });
            std::this_thread::sleep_for(50ms);
        }
    }

    ScratchFolder scratch{"tomecraft-live-test"};
    std::optional<fs::path> xdotool;
    std::string saved_path;
    std::atomic<bool> running{false};
    std::int32_t keys_seen = 0;  // on GTK's thread only
};

// Tab visits the controls with the tab-stop style in the template's order: the two path labels
// never, Create only once it is enabled; Shift+Tab goes back. The arrow keys from a button never
// leave the focus on a path label either.
TEST_F(LiveDialogTest, TabStopsAreTheTemplates)
{
    const fs::path games = scratch.path() / "all.pgn";
    std::ofstream(games) << "*\n";
    const std::intptr_t result = run_dialog([&] {
        const std::string window = xid_on_screen();
        EXPECT_EQ(wait_for_focus_on(SELECT_PGN_BUTTON_ID), SELECT_PGN_BUTTON_ID) << "where the focus starts";
        const auto expect_cycle = [&](const std::vector<std::int32_t>& stops, const char* key) {
            for (const std::int32_t stop : stops) {
                press_keys(window, key);
                EXPECT_EQ(wait_for_focus_on(stop), stop) << key << " should reach control " << stop;
            }
        };
        expect_cycle({SELECT_FOLDER_BUTTON_ID, PLY_LIMIT_LIST_ID, CANCEL_BUTTON_ID, SELECT_PGN_BUTTON_ID}, "Tab");
        expect_cycle({CANCEL_BUTTON_ID, PLY_LIMIT_LIST_ID}, "shift+Tab");
        count_keys();
        expect_arrows_keep_to_tab_stops(window, {SELECT_PGN_BUTTON_ID, SELECT_FOLDER_BUTTON_ID, CANCEL_BUTTON_ID});

        answer_pickers_with({games.string(), scratch.path().string()});
        click(SELECT_PGN_BUTTON_ID);
        click(SELECT_FOLDER_BUTTON_ID);
        EXPECT_TRUE(wait_for_enabled(CREATE_BUTTON_ID));
        expect_arrows_keep_to_tab_stops(
            window, {SELECT_PGN_BUTTON_ID, SELECT_FOLDER_BUTTON_ID, CREATE_BUTTON_ID, CANCEL_BUTTON_ID});
        ASSERT_EQ(focus_on(SELECT_PGN_BUTTON_ID), SELECT_PGN_BUTTON_ID);
        expect_cycle({SELECT_FOLDER_BUTTON_ID, PLY_LIMIT_LIST_ID, CREATE_BUTTON_ID, CANCEL_BUTTON_ID,
                      SELECT_PGN_BUTTON_ID},
                     "Tab");
        press_keys(window, "Escape");
    });
    EXPECT_EQ(result, CANCELLED);
}

// At the start Create is drawn disabled and both labels are empty; the PGN picker is GTK's open
// dialog, owned by the dialog, with the one filter, which takes PGN names in any letter case and
// no other names; each picked path shows in its label, and Create is drawn enabled once both are
// there.
TEST_F(LiveDialogTest, TheWindowShowsWhatTheDialogHolds)
{
    const fs::path games = scratch.path() / "games" / "all.pgn";
    fs::create_directories(games.parent_path());
    std::ofstream(games) << "*\n";
    const fs::path books = scratch.path() / "books";
    fs::create_directories(books);
    const std::intptr_t result = run_dialog([&] {
        const std::string window = xid_on_screen();
        EXPECT_FALSE(on_screen([] { return drawn_enabled(CREATE_BUTTON_ID); }));
        EXPECT_TRUE(on_screen([] { return drawn_enabled(CANCEL_BUTTON_ID); }));
        EXPECT_EQ(on_screen([] { return label_text(PGN_PATH_LABEL_ID); }), "");
        EXPECT_EQ(on_screen([] { return label_text(OUTPUT_FOLDER_LABEL_ID); }), "");

        click(SELECT_PGN_BUTTON_ID);
        const std::optional<ChooserSeen> chooser = wait_for(chooser_on_screen);
        ASSERT_TRUE(chooser.has_value());
        EXPECT_EQ(chooser->window.title, "Tomecraft: Specify the Input PGN File");
        EXPECT_TRUE(chooser->window.owned_by_dialog);
        EXPECT_EQ(chooser->filters, (std::vector<FilterSeen>{{"PGN file (*.pgn)", PGN_NAMES}}));
        EXPECT_EQ(chooser->filter_in_use, "PGN file (*.pgn)");
        press_keys(xid_on_screen(FILE_PICKER_TITLE), "Escape");
        ASSERT_TRUE(window_closed(GTK_TYPE_FILE_CHOOSER_DIALOG));

        answer_pickers_with({games.string(), books.string()});
        click(SELECT_PGN_BUTTON_ID);
        EXPECT_EQ(wait_for_label(PGN_PATH_LABEL_ID, games.string()), games.string());
        EXPECT_FALSE(on_screen([] { return drawn_enabled(CREATE_BUTTON_ID); }));
        click(SELECT_FOLDER_BUTTON_ID);
        EXPECT_EQ(wait_for_label(OUTPUT_FOLDER_LABEL_ID, books.string()), books.string());
        EXPECT_TRUE(wait_for_enabled(CREATE_BUTTON_ID));
        press_keys(window, "Escape");
    });
    EXPECT_EQ(result, CANCELLED);
}

// In a folder of games the PGN picker lists the PGN files whatever the letter case of their
// names, and not the other files.
TEST_F(LiveDialogTest, ThePgnPickerListsPgnFilesInAnyLetterCase)
{
    const fs::path games = scratch.path() / "games";
    fs::create_directories(games);
    for (const std::string& name : GAMES_FOLDER_NAMES) {
        std::ofstream(games / name) << "*\n";
    }
    const std::intptr_t result = run_dialog([&] {
        const std::string window = xid_on_screen();
        click(SELECT_PGN_BUTTON_ID);
        ASSERT_TRUE(wait_for(chooser_on_screen).has_value());
        // The chooser is taken to the folder straight away rather than through its location.
        ASSERT_TRUE(on_screen([&games] {
            return gtk_file_chooser_set_current_folder(
                       GTK_FILE_CHOOSER(other_window(GTK_TYPE_FILE_CHOOSER_DIALOG)), games.c_str()) != FALSE;
        }));
        const std::set<std::string> pgn_files(PGN_NAMES.begin(), PGN_NAMES.end());
        EXPECT_EQ(wait_to_see(names_listed, [&](const std::set<std::string>& seen) { return seen == pgn_files; }),
                  pgn_files);
        press_keys(xid_on_screen(FILE_PICKER_TITLE), "Escape");
        ASSERT_TRUE(window_closed(GTK_TYPE_FILE_CHOOSER_DIALOG));
        press_keys(window, "Escape");
    });
    EXPECT_EQ(result, CANCELLED);
}

// The window system's close request ends the dialog as the close box does, starting nothing.
TEST_F(LiveDialogTest, TheCloseRequestEndsTheDialog)
{
    place_fake_compiler(bin());
    const std::intptr_t result = run_dialog([&] { request_close(); });
    EXPECT_EQ(result, CANCELLED);
    EXPECT_FALSE(wait_for_record(bin(), 500ms).has_value());
}

// A failure shows in an error box owned by the dialog, with the line written on standard error;
// once the person closes it the dialog goes on as before.
TEST_F(LiveDialogTest, FailuresAreShownInAMessageBoxOverTheDialog)
{
    const fs::path games = scratch.path() / "all.pgn";
    std::ofstream(games) << "*\n";
    const std::string too_long = "/" + std::string(259, 'g');
    ::testing::internal::CaptureStderr();
    const std::intptr_t result = run_dialog([&] {
        xid_on_screen();
        answer_pickers_with({too_long, games.string(), scratch.path().string()});
        click(SELECT_FOLDER_BUTTON_ID);
        const std::string refused = "tomecraft: cannot use " + too_long + ": the path is longer than 259 bytes";
        std::optional<BoxSeen> box = wait_for(box_on_screen);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, refused);
        EXPECT_EQ(box->window.title, "Tomecraft: Error");
        EXPECT_TRUE(box->window.owned_by_dialog);
        EXPECT_TRUE(box->error);
        close_box();
        EXPECT_EQ(on_screen([] { return label_text(OUTPUT_FOLDER_LABEL_ID); }), "");

        click(SELECT_PGN_BUTTON_ID);
        click(SELECT_FOLDER_BUTTON_ID);
        EXPECT_TRUE(wait_for_enabled(CREATE_BUTTON_ID));
        click(CREATE_BUTTON_ID);
        box = wait_for(box_on_screen);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, "tomecraft: cannot start Tomepress.exe: not found in tomecraft's folder or on PATH");
        EXPECT_TRUE(box->window.owned_by_dialog);
        close_box();
    });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, CREATED);
    EXPECT_NE(errors.find("tomecraft: cannot use " + too_long + ": the path is longer than 259 bytes\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("tomecraft: cannot start Tomepress.exe: not found in tomecraft's folder or on PATH\n"),
              std::string::npos)
        << errors;
}

// A path too long for its label's line is broken with its own characters only: Pango adds no
// hyphen where it breaks inside a name.
TEST_F(LiveDialogTest, ALongPathWrapsWithoutAddedHyphens)
{
    const fs::path games = scratch.path() / (std::string(150, 'm') + ".pgn");
    std::ofstream(games) << "*\n";
    const std::intptr_t result = run_dialog([&] {
        const std::string window = xid_on_screen();
        answer_pickers_with({games.string()});
        click(SELECT_PGN_BUTTON_ID);
        ASSERT_EQ(wait_for_label(PGN_PATH_LABEL_ID, games.string()), games.string());
        const auto [lines, hyphens] = on_screen([] {
            PangoLayout* layout = gtk_label_get_layout(label_in(control_widget(PGN_PATH_LABEL_ID)));
            std::pair<std::int32_t, std::int32_t> counts{pango_layout_get_line_count(layout), 0};
            for (GSList* line = pango_layout_get_lines_readonly(layout); line != nullptr; line = line->next) {
                for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run != nullptr; run = run->next) {
                    const auto* item = static_cast<PangoGlyphItem*>(run->data);
                    if ((item->item->analysis.flags & PANGO_ANALYSIS_FLAG_NEED_HYPHEN) != 0) {
                        ++counts.second;
                    }
                }
            }
            return counts;
        });
        EXPECT_GT(lines, 1) << "the path should need more than one line";
        EXPECT_EQ(hyphens, 0);
        press_keys(window, "Escape");
    });
    EXPECT_EQ(result, CANCELLED);
}

}  // namespace
