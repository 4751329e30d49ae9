#pragma once
// A failure told to the person: tomecraft is usually started from a desktop where nobody reads
// standard error, so the text goes there and into a message box over the dialog.

#include <string>

#include "platform/dialog/dialog_types.h"

// Writes `text` as one line on standard error, then shows it in an error box owned by `dialog`
// and returns once the box is closed.
void report_failure(const Window* dialog, const std::string& text);
