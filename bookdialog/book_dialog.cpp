/*
 * Runs the dialog that collects a PGN file, an output folder and a ply limit and starts the book
 * compiler with them. run_book_dialog hands book_dialog_proc to the dialog box, which sends it the
 * messages: the first one prepares the controls, and button presses go through command to the
 * matching step. The two picked paths live in shared buffers, where an empty string means not
 * chosen yet, and Create stays disabled until both are filled.
 */
#include "bookdialog/book_dialog.h"

#include <optional>
#include <string>

#include "bookdialog/book_dialog_state.h"
#include "bookdialog/book_dialog_template.h"
#include "bookdialog/book_pickers.h"
#include "bookdialog/compiler_start.h"
#include "bookdialog/failure_report.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/dialog_record.h"

namespace {

constexpr const char* CAPTION = "Ruminor: Create Opening Book";
constexpr const char* INPUT_PANEL_CLASS = "SipWndClass";
constexpr std::intptr_t CREATED = 1;
constexpr std::intptr_t CANCELLED = 2;

void set_button_texts(Window* dialog)
{
    set_dlg_item_text(dialog, SELECT_PGN_BUTTON_ID, "Select Input PGN File");
    set_dlg_item_text(dialog, SELECT_FOLDER_BUTTON_ID, "Select Output Folder");
    set_dlg_item_text(dialog, CREATE_BUTTON_ID, "Create Opening Book");
    set_dlg_item_text(dialog, CANCEL_BUTTON_ID, "Cancel");
}

// Over the parent, or over the desktop when there is none; halves round towards zero.
void centre_dialog(Window* dialog)
{
    // With an outer width of 240 starting at 0 and a dialog 100 wide, x is 0 + 140 / 2 = 70. A
    // dialog larger than its reference gets a negative offset and sticks out on both sides.
    Window* reference = get_parent(dialog);
    if (reference == nullptr) {
        reference = get_desktop_window();
    }
    Rect outer;
    Rect own;
    get_window_rect(reference, &outer);
    get_window_rect(dialog, &own);
    const std::int32_t x = outer.left + ((outer.right - outer.left) - (own.right - own.left)) / 2;
    const std::int32_t y = outer.top + ((outer.bottom - outer.top) - (own.bottom - own.top)) / 2;
    // SWP_NOSIZE makes the two zeros for width and height be ignored; without it they would be
    // taken as the new size.
    set_window_pos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE);
}

void fill_ply_limits(Window* dialog)
{
    for (std::int32_t plies = 1; plies <= MAX_PLY_LIMIT; ++plies) {
        const std::string entry = plies == 1 ? "Maximum of 1 ply" : "Maximum of " + std::to_string(plies) + " plies";
        send_dlg_item_message(dialog, PLY_LIMIT_LIST_ID, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(entry.c_str()));
    }
    // List positions count from 0 while limits count from 1, hence the subtraction; create_book
    // adds the 1 back.
    send_dlg_item_message(dialog, PLY_LIMIT_LIST_ID, CB_SETCURSEL, DEFAULT_PLY_LIMIT - 1, 0);
}

std::intptr_t initialise(Window* dialog)
{
    show_input_panel(SW_SHOW);
    set_window_text(dialog, CAPTION);
    set_button_texts(dialog);
    enable_window(get_dlg_item(dialog, CREATE_BUTTON_ID), false);
    // The buffers outlive a single dialog, so they are emptied here to agree with the disabled
    // Create button; otherwise one new pick could enable it together with an old path.
    output_folder[0] = '\0';
    pgn_path[0] = '\0';
    centre_dialog(dialog);
    fill_ply_limits(dialog);
    return MESSAGE_HANDLED;
}

void enable_create_when_ready(Window* dialog)
{
    enable_window(get_dlg_item(dialog, CREATE_BUTTON_ID), pgn_path[0] != '\0' && output_folder[0] != '\0');
}

std::intptr_t pick_pgn_file(Window* dialog)
{
    // Any other outcome leaves the label and the Create button as they are.
    if (choose_pgn_file(dialog, pgn_path) == PICKED) {
        set_dlg_item_text(dialog, PGN_PATH_LABEL_ID, pgn_path.data());
        enable_create_when_ready(dialog);
    }
    return MESSAGE_HANDLED;
}

std::intptr_t pick_output_folder(Window* dialog)
{
    if (choose_output_folder(dialog, output_folder) == PICKED) {
        set_dlg_item_text(dialog, OUTPUT_FOLDER_LABEL_ID, output_folder.data());
        enable_create_when_ready(dialog);
    }
    return MESSAGE_HANDLED;
}

std::intptr_t create_book(Window* dialog)
{
    // The entries were added in ascending order, so position 0 means 1 ply and position 9 means
    // 10.
    const auto plies =
        static_cast<std::int32_t>(send_dlg_item_message(dialog, PLY_LIMIT_LIST_ID, CB_GETCURSEL, 0, 0) + 1);
    // A compiler that cannot be started is told to the person; the dialog then ends as usual.
    if (const std::optional<std::string> failure =
            start_compiler(compiler_arguments(plies, output_folder.data(), pgn_path.data()))) {
        report_failure(dialog, *failure);
    }
    end_dialog(dialog, CREATED);
    return MESSAGE_HANDLED;
}

std::intptr_t command(Window* dialog, std::int32_t id)
{
    switch (id) {
    case SELECT_PGN_BUTTON_ID:
        return pick_pgn_file(dialog);
    case SELECT_FOLDER_BUTTON_ID:
        return pick_output_folder(dialog);
    case CREATE_BUTTON_ID:
        return create_book(dialog);
    case CANCEL_BUTTON_ID:
        end_dialog(dialog, CANCELLED);
        return MESSAGE_HANDLED;
    default:
        return MESSAGE_NOT_HANDLED;
    }
}

}  // namespace

void run_book_dialog(Window* parent)
{
    dialog_box_indirect_param(book_dialog_template(), parent, book_dialog_proc, 0);
}

std::intptr_t book_dialog_proc(Window* dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t /*lparam*/)
{
    switch (message) {
    case WM_INITDIALOG:
        return initialise(dialog);
    case WM_COMMAND:
        // For a button press the low word of wparam is the control's id; the notification code in
        // the high word is not looked at.
        return command(dialog, low_word(wparam));
    case WM_CLOSE:
        // Closing the window ends the dialog with the same result as the Cancel button.
        end_dialog(dialog, CANCELLED);
        return MESSAGE_HANDLED;
    default:
        return MESSAGE_NOT_HANDLED;
    }
}

void show_input_panel(std::int32_t show_command)
{
    // When no window of this class exists there is nothing to show or hide, and the call does
    // nothing.
    if (Window* panel = find_window(INPUT_PANEL_CLASS, nullptr)) {
        show_window(panel, show_command);
    }
}
