// tomecraft: one dialog that gathers a PGN file, an output folder and a ply limit and starts the
// book compiler with them.

#include <cstdio>

#include "bookdialog/book_dialog.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/dialog_record.h"

int main()
{
    if (!open_display()) {
        std::fputs("tomecraft: cannot open the display\n", stderr);
        return 0;
    }
    run_book_dialog(get_desktop_window());
    return 0;
}
