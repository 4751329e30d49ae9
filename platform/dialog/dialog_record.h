#pragma once
// The dialog as a record of windows, and the Windows-style calls that act on it. Everything here
// works without a display: a view (dialog_box.h) mirrors the record on the screen, and tests
// drive the dialog procedure by sending it messages and user input.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/dialog/dialog_types.h"
#include "platform/dialog/dialog_units.h"

// The dialog built from template bytes: placed at its template position on the screen, sized to
// its client area, with one control per item at its rectangle, all in pixels of `units`. The
// dialog is not yet initialised and not visible. Nothing when the template cannot be read.
std::unique_ptr<Window> create_dialog(std::span<const std::uint8_t> template_bytes, Window* owner,
                                      DialogProcedure procedure, const BaseUnits& units);

// The dialog procedure's answer to the message.
std::intptr_t send_message(Window* dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

// A click on control `id`: the command with BN_CLICKED, sent only when the control is an enabled
// push button; true when it was sent.
bool click_control(Window* dialog, std::int32_t id);
// The Escape key: the cancel command.
void press_escape(Window* dialog);
// The close box: WM_CLOSE.
void press_close_box(Window* dialog);
// The user chose entry `index` of a drop-down list.
void choose_list_entry(Window* list, std::int32_t index);

// Ends the modal dialog with `result` once the current message is handled.
void end_dialog(Window* dialog, std::intptr_t result);

// Sets the caption of a dialog or the text of a control; false for no window.
bool set_window_text(Window* window, std::string_view text);
// The control `id` of the dialog; nullptr when there is none.
Window* get_dlg_item(Window* dialog, std::int32_t id);
// Sets the text of control `id`; false when there is none.
bool set_dlg_item_text(Window* dialog, std::int32_t id, std::string_view text);
// A list message to control `id`: CB_ADDSTRING (lparam: the text) gives the new index,
// CB_SETCURSEL (wparam: the index) the index or CB_ERR when out of range (the selection is then
// cleared), CB_GETCURSEL the selection or CB_ERR; CB_ERR for other messages or controls.
std::intptr_t send_dlg_item_message(Window* dialog, std::int32_t id, std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t lparam);
// Enables or disables a window; true when it was disabled before.
bool enable_window(Window* window, bool enable);
// The control's dialog, or the dialog's owner; nullptr for none.
Window* get_parent(const Window* window);
// The desktop window, whose rectangle is the screen.
Window* get_desktop_window();
// Sets the screen rectangle (the view does it from the monitor; tests set a fake desktop).
void set_desktop_rect(const Rect& screen);
// The window's rectangle in screen pixels; false for no window.
bool get_window_rect(const Window* window, Rect* rect);
bool copy_rect(Rect* destination, const Rect* source);
bool offset_rect(Rect* rect, std::int32_t dx, std::int32_t dy);
// Moves (and unless SWP_NOSIZE sizes) the window; stacking is left alone.
bool set_window_pos(Window* window, Window* insert_after, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, std::uint32_t flags);
// Top-level windows of other programs are not known here: always nullptr.
Window* find_window(const char* class_name, const char* title);
// Shows or hides the window; true when it was visible before.
bool show_window(Window* window, std::int32_t command);
