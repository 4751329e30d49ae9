#pragma once
// A message box: GTK's message dialog, modal over the dialog that owns it.

#include <string>

#include "platform/dialog/dialog_types.h"

// Shows `text` as an error under the title `caption`, over `owner`'s window, and returns once
// the user has closed it. A dialog that is not on the screen (driven by messages alone) has no
// window to own the box: nothing is shown then.
void show_error_box(const Window* owner, const std::string& caption, const std::string& text);
