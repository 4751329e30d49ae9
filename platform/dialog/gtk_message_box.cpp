/*
 * Shows a modal error box over the owner's window in a nested main loop, then drains pending
 * events so that the box leaves the screen before returning.
 */
#include <gtk/gtk.h>

#include "platform/dialog/message_box.h"

void show_error_box(const Window* owner, const std::string& caption, const std::string& text)
{
    if (owner == nullptr || owner->view == nullptr) {
        return;
    }
    // Passing the text through "%s" shows any percent sign in it literally.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(owner->view), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
}
