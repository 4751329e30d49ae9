#pragma once
// The modal dialog on the screen: GTK widgets built from the dialog record, kept in step with
// it after every message, and the user's clicks, keys and close box turned into messages.

#include <cstdint>
#include <span>
#include <string>

#include "platform/dialog/dialog_types.h"
#include "platform/dialog/dialog_units.h"

// Opens the display once; false when there is none.
bool open_display();

// The base units of the font `name` at `point_size` points on the open display.
BaseUnits measure_base_units(const std::string& name, std::int32_t point_size);

// Builds the dialog from the template, sends WM_INITDIALOG with `init_param`, shows it and runs
// its modal loop until end_dialog. Returns the result given to end_dialog, or -1 when the dialog
// could not be made (no display, an unreadable template).
std::intptr_t dialog_box_indirect_param(std::span<const std::uint8_t> template_bytes, Window* owner,
                                        DialogProcedure procedure, std::intptr_t init_param);
