#include "bookdialog/failure_report.h"

#include <cstdio>

#include "platform/dialog/message_box.h"

namespace {

// Titled like the pickers, and unlike GTK's untitled helper windows, which the window system
// knows by the program's name.
constexpr const char* BOX_CAPTION = "Tomecraft: Error";

}  // namespace

void report_failure(const Window* dialog, const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    show_error_box(dialog, BOX_CAPTION, text);
}
