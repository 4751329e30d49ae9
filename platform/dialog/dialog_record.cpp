/*
 * Keeps a dialog as a tree of Window records and changes those records in place, without drawing
 * anything. create_dialog parses the template and builds the dialog with its controls; after that,
 * user input is turned into messages that send_message hands to the dialog's procedure. The
 * procedure can answer by calling the functions here that look up, fill, move or end windows.
 * Ending a dialog only marks its record, so the code that runs the loop has to look at that mark.
 * Control rectangles are relative to their dialog, and get_window_rect converts them to screen
 * pixels.
 */
#include "platform/dialog/dialog_record.h"

#include <optional>

#include "platform/dialog/dialog_template.h"

namespace {

Window make_desktop()
{
    Window desktop;
    desktop.kind = WindowKind::desktop;
    desktop.visible = true;
    return desktop;
}

// The single desktop record, handed out by pointer; its rectangle is empty until set_desktop_rect
// is called.
Window desktop_window = make_desktop();

// Only predefined atoms are told apart; a class given as text becomes other_control whatever the
// text says.
WindowKind control_kind(const TemplateName& class_name)
{
    if (!class_name.ordinal) {
        return WindowKind::other_control;
    }
    switch (*class_name.ordinal) {
    case BUTTON_CLASS_ATOM:
        return WindowKind::push_button;
    case STATIC_CLASS_ATOM:
        return WindowKind::static_text;
    case COMBO_BOX_CLASS_ATOM:
        return WindowKind::combo_box;
    default:
        return WindowKind::other_control;
    }
}

std::unique_ptr<Window> create_control(const DialogTemplateItem& item, Window* dialog, const BaseUnits& units)
{
    auto control = std::make_unique<Window>();
    control->kind = control_kind(item.class_name);
    control->id = item.id;
    control->style = item.style;
    // A title given as an ordinal carries no text, so the control starts with an empty one.
    control->text = item.title.ordinal ? std::string() : item.title.text;
    control->visible = (item.style & WS_VISIBLE) != 0;
    control->rect = dialog_rect_pixels(item.rect.x, item.rect.y, item.rect.width, item.rect.height, units);
    // A plain back pointer: the dialog owns the control, not the reverse. It stays valid when
    // create_dialog returns, because the dialog itself lives on the heap and only its unique_ptr
    // moves.
    control->parent = dialog;
    return control;
}

}  // namespace

std::unique_ptr<Window> create_dialog(std::span<const std::uint8_t> template_bytes, Window* owner,
                                      DialogProcedure procedure, const BaseUnits& units)
{
    const std::optional<DialogTemplate> parsed = parse_dialog_template(template_bytes);
    if (!parsed) {
        return nullptr;
    }
    auto dialog = std::make_unique<Window>();
    dialog->kind = WindowKind::dialog;
    dialog->style = parsed->style;
    dialog->text = parsed->title;
    dialog->parent = owner;
    dialog->procedure = procedure;
    // Without DS_ABSALIGN the position is relative to the owner's client area.
    Rect origin;
    // With the owner's left edge at 100, a template position of 20 pixels puts the dialog at 120.
    // Without an owner, or with DS_ABSALIGN, the origin stays 0, 0.
    if ((parsed->style & DS_ABSALIGN) == 0 && owner != nullptr) {
        origin = owner->rect;
    }
    dialog->rect = dialog_rect_pixels(parsed->rect.x, parsed->rect.y, parsed->rect.width, parsed->rect.height, units);
    offset_rect(&dialog->rect, origin.left, origin.top);
    for (const DialogTemplateItem& item : parsed->items) {
        // Controls keep the order of the template items, which decides what get_dlg_item finds
        // when an id occurs twice.
        dialog->controls.push_back(create_control(item, dialog.get(), units));
    }
    return dialog;
}

std::intptr_t send_message(Window* dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    // A missing dialog or procedure counts as "not handled", so the input functions below needn't
    // check for it.
    if (dialog == nullptr || dialog->procedure == nullptr) {
        return MESSAGE_NOT_HANDLED;
    }
    return dialog->procedure(dialog, message, wparam, lparam);
}

bool click_control(Window* dialog, std::int32_t id)
{
    Window* control = get_dlg_item(dialog, id);
    if (control == nullptr || control->kind != WindowKind::push_button || !control->enabled) {
        return false;
    }
    // BN_CLICKED is 0, so the wparam equals the id: button 2 sends 2. The control's address
    // travels in lparam. The return value tells that the message was sent, not that the procedure
    // handled it.
    send_message(dialog, WM_COMMAND, make_wparam(static_cast<std::uint16_t>(id), BN_CLICKED),
                 reinterpret_cast<std::intptr_t>(control));
    return true;
}

void press_escape(Window* dialog)
{
    // Sent even when the dialog has no IDCANCEL control; lparam is then 0.
    send_message(dialog, WM_COMMAND, make_wparam(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<std::intptr_t>(get_dlg_item(dialog, IDCANCEL)));
}

void press_close_box(Window* dialog)
{
    send_message(dialog, WM_CLOSE, 0, 0);
}

// Stands for the user's choice and sends no message. An index out of range leaves the selection as
// it was, whereas CB_SETCURSEL clears it.
void choose_list_entry(Window* list, std::int32_t index)
{
    if (list != nullptr && list->kind == WindowKind::combo_box && index >= 0 &&
        static_cast<std::size_t>(index) < list->entries.size()) {
        list->selection = index;
    }
}

void end_dialog(Window* dialog, std::intptr_t result)
{
    // Other kinds of window are ignored. The record is not destroyed here, so the procedure can go
    // on using it after this call.
    if (dialog != nullptr && dialog->kind == WindowKind::dialog) {
        dialog->ended = true;
        dialog->result = result;
    }
}

bool set_window_text(Window* window, std::string_view text)
{
    if (window == nullptr) {
        return false;
    }
    window->text = std::string(text);
    return true;
}

Window* get_dlg_item(Window* dialog, std::int32_t id)
{
    if (dialog == nullptr) {
        return nullptr;
    }
    // The first control with the id wins when several share it.
    for (const std::unique_ptr<Window>& control : dialog->controls) {
        if (control->id == id) {
            return control.get();
        }
    }
    return nullptr;
}

bool set_dlg_item_text(Window* dialog, std::int32_t id, std::string_view text)
{
    return set_window_text(get_dlg_item(dialog, id), text);
}

std::intptr_t send_dlg_item_message(Window* dialog, std::int32_t id, std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t lparam)
{
    Window* list = get_dlg_item(dialog, id);
    if (list == nullptr || list->kind != WindowKind::combo_box) {
        return CB_ERR;
    }
    switch (message) {
    case CB_ADDSTRING:
        // lparam must point to a NUL-terminated text. It is copied into the list, so the caller
        // may release it afterwards. The selection doesn't change.
        list->entries.emplace_back(reinterpret_cast<const char*>(lparam));
        return static_cast<std::intptr_t>(list->entries.size() - 1);
    case CB_SETCURSEL: {
        // Read as signed so that a wparam made from -1 is negative and takes the clearing branch
        // below.
        const auto index = static_cast<std::intptr_t>(wparam);
        if (index < 0 || static_cast<std::size_t>(index) >= list->entries.size()) {
            list->selection = -1;
            return CB_ERR;
        }
        list->selection = static_cast<std::int32_t>(index);
        return index;
    }
    case CB_GETCURSEL:
        return list->selection < 0 ? CB_ERR : list->selection;
    default:
        return CB_ERR;
    }
}

bool enable_window(Window* window, bool enable)
{
    if (window == nullptr) {
        return false;
    }
    const bool was_disabled = !window->enabled;
    window->enabled = enable;
    return was_disabled;
}

Window* get_parent(const Window* window)
{
    return window == nullptr ? nullptr : window->parent;
}

Window* get_desktop_window()
{
    return &desktop_window;
}

void set_desktop_rect(const Rect& screen)
{
    desktop_window.rect = screen;
}

bool get_window_rect(const Window* window, Rect* rect)
{
    if (window == nullptr || rect == nullptr) {
        return false;
    }
    *rect = window->rect;
    // Only a control's rectangle needs shifting: at 10 to 60 in a dialog whose left edge is 200,
    // it is reported as 210 to 260. A dialog may have a parent too, its owner, but its rectangle
    // is already in screen pixels.
    if (window->kind != WindowKind::dialog && window->kind != WindowKind::desktop && window->parent != nullptr) {
        offset_rect(rect, window->parent->rect.left, window->parent->rect.top);
    }
    return true;
}

bool copy_rect(Rect* destination, const Rect* source)
{
    if (destination == nullptr || source == nullptr) {
        return false;
    }
    *destination = *source;
    return true;
}

// Moves opposite edges by the same amount, so width and height are kept.
bool offset_rect(Rect* rect, std::int32_t dx, std::int32_t dy)
{
    if (rect == nullptr) {
        return false;
    }
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return true;
}

bool set_window_pos(Window* window, Window* /*insert_after*/, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, std::uint32_t flags)
{
    if (window == nullptr) {
        return false;
    }
    // The size is set from the old corner first, and the move then carries all four edges along.
    // For left 10, right 60, x 30 and width 80, right becomes 90 and the shift of 20 gives 30 to
    // 110.
    if ((flags & SWP_NOSIZE) == 0) {
        window->rect.right = window->rect.left + width;
        window->rect.bottom = window->rect.top + height;
    }
    offset_rect(&window->rect, x - window->rect.left, y - window->rect.top);
    return true;
}

Window* find_window(const char* /*class_name*/, const char* /*title*/)
{
    return nullptr;
}

bool show_window(Window* window, std::int32_t command)
{
    if (window == nullptr) {
        return false;
    }
    const bool was_visible = window->visible;
    // Every command but SW_HIDE shows the window.
    window->visible = command != SW_HIDE;
    return was_visible;
}
