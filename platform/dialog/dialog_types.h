#pragma once
// The values and records the Windows-style dialog calls of this layer share: window styles,
// messages, the rectangle, and the window record itself (a dialog, one of its controls, or the
// desktop). The record is what the calls act on; a view mirrors it on the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Window styles, as the dialog template carries them.
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_ABSALIGN = 0x0001;
constexpr std::uint32_t DS_3DLOOK = 0x0004;
constexpr std::uint32_t DS_SETFONT = 0x0040;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
constexpr std::uint32_t SS_LEFT = 0x0000;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;

// Predefined control classes, by atom.
constexpr std::uint16_t BUTTON_CLASS_ATOM = 0x0080;
constexpr std::uint16_t STATIC_CLASS_ATOM = 0x0082;
constexpr std::uint16_t COMBO_BOX_CLASS_ATOM = 0x0085;

// Messages and notification codes.
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_INITDIALOG = 0x0110;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t CB_GETCURSEL = 0x0147;
constexpr std::uint32_t CB_ADDSTRING = 0x0143;
constexpr std::uint32_t CB_SETCURSEL = 0x014E;
constexpr std::uint16_t BN_CLICKED = 0;
constexpr std::intptr_t CB_ERR = -1;

// A dialog procedure's TRUE and FALSE, and the identifiers of the standard buttons.
constexpr std::intptr_t MESSAGE_HANDLED = 1;
constexpr std::intptr_t MESSAGE_NOT_HANDLED = 0;
constexpr std::int32_t IDOK = 1;
constexpr std::int32_t IDCANCEL = 2;

// Window placement and showing.
constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::int32_t SW_HIDE = 0;
constexpr std::int32_t SW_SHOW = 5;

// The wParam of a command: control identifier in the low word, notification in the high word.
constexpr std::uintptr_t make_wparam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<std::uintptr_t>(low) | (static_cast<std::uintptr_t>(high) << 16);
}
constexpr std::uint16_t low_word(std::uintptr_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t high_word(std::uintptr_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }

// Edges in pixels; right and bottom lie just outside.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

enum class WindowKind { desktop, dialog, push_button, static_text, combo_box, other_control };

struct Window;

// A dialog procedure: MESSAGE_HANDLED for a message it handled, MESSAGE_NOT_HANDLED otherwise.
using DialogProcedure = std::intptr_t (*)(Window* dialog, std::uint32_t message, std::uintptr_t wparam,
                                          std::intptr_t lparam);

// The record of one window. A dialog owns its controls; a control's rectangle is in the dialog's
// client pixels, a dialog's and the desktop's in screen pixels.
struct Window {
    WindowKind kind = WindowKind::other_control;
    std::int32_t id = 0;
    std::uint32_t style = 0;
    std::string text;
    bool enabled = true;
    bool visible = false;
    Rect rect;
    Window* parent = nullptr;

    // Drop-down lists only.
    std::vector<std::string> entries;
    std::int32_t selection = -1;

    // Dialogs only.
    std::vector<std::unique_ptr<Window>> controls;
    DialogProcedure procedure = nullptr;
    bool ended = false;
    std::intptr_t result = 0;
    void* view = nullptr;  // the on-screen widget that mirrors this dialog, while it is shown
};
