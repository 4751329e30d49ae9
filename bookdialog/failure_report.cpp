#include "bookdialog/failure_report.h"

#include <cstdio>

#include "platform/dialog/message_box.h"

namespace {

constexpr const char* BOX_CAPTION = "tomecraft";

}  // namespace

void report_failure(const Window* dialog, const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    show_error_box(dialog, BOX_CAPTION, text);
}
