#pragma once
// The book-creation dialog: its procedure and the modal run.

#include <cstdint>

#include "platform/dialog/dialog_types.h"

constexpr std::int32_t MAX_PLY_LIMIT = 99;
constexpr std::int32_t DEFAULT_PLY_LIMIT = 50;

// Runs the dialog modally over `parent` until it ends.
void run_book_dialog(Window* parent);

// The dialog procedure: WM_INITDIALOG, WM_COMMAND of the four buttons and WM_CLOSE give
// MESSAGE_HANDLED; everything else MESSAGE_NOT_HANDLED.
std::intptr_t book_dialog_proc(Window* dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

// Shows or hides the system's soft input panel when one exists.
void show_input_panel(std::int32_t show_command);
