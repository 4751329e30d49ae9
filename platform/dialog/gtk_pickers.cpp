#include <gtk/gtk.h>

#include <string>

#include "platform/dialog/pickers.h"

namespace {

// A filter pattern matches names in any letter case ("GAMES.PGN" is a PGN file), but GTK's
// patterns are case-sensitive: each letter becomes a class of both its cases ("*.[pP][gG][nN]").
std::string any_letter_case(const std::string& pattern)
{
    std::string classes;
    for (const char character : pattern) {
        if (g_ascii_isalpha(character)) {
            classes += {'[', g_ascii_tolower(character), g_ascii_toupper(character), ']'};
        } else {
            classes += character;
        }
    }
    return classes;
}

GtkWindow* owner_window(const Window* owner)
{
    return owner != nullptr && owner->view != nullptr ? GTK_WINDOW(owner->view) : nullptr;
}

GtkWidget* make_chooser(const PickerQuestion& question)
{
    const bool folder = question.kind == PickerKind::folder;
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        question.title.c_str(), owner_window(question.owner),
        folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, folder ? "_Select" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    if (folder) {
        // The folder browser starts at the desktop (GLib falls back to the home folder).
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser),
                                            g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP));
    }
    for (const auto& [name, pattern] : question.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_filter_add_pattern(filter, any_letter_case(pattern).c_str());
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    }
    return chooser;
}

// The chosen item's path; nothing for an item outside the file system.
std::optional<std::string> chosen_path(GtkWidget* chooser)
{
    GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(chooser));
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> path;
    if (gchar* local = g_file_get_path(file)) {
        path = local;
        g_free(local);
    }
    g_object_unref(file);
    return path;
}

}  // namespace

std::optional<PickedItem> ask_with_gtk(const PickerQuestion& question)
{
    GtkWidget* chooser = make_chooser(question);
    std::optional<PickedItem> answer;
    // The chooser accepts a typed name of a missing file: it stays open until the name is one
    // of an existing file, or the user cancels.
    while (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        std::optional<std::string> path = chosen_path(chooser);
        if (!question.must_exist || (path && is_existing_file(*path))) {
            answer = PickedItem{std::move(path)};
            break;
        }
    }
    gtk_widget_destroy(chooser);
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    return answer;
}
