/*
 * Runs a modal dialog, described by a template in bytes, as a GTK window.
 * dialog_box_indirect_param parses the template, creates the dialog's record, builds a widget for
 * each control and iterates the GTK main loop until the record is marked as ended. The record
 * leads: a click, Escape or close request goes to the record first, and after_message then copies
 * the record's state back into the widgets. While that copy runs, the syncing flag makes the click
 * and list handlers ignore the signals it causes. The handlers hold pointers into a View on that
 * function's stack, so the window is destroyed before it returns.
 */
#include "platform/dialog/dialog_box.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/dialog/dialog_record.h"
#include "platform/dialog/dialog_template.h"

namespace {

constexpr const char* BASE_UNIT_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Must equal the number of letters in BASE_UNIT_LETTERS: measure_base_units divides the width of
// the whole string by it.
constexpr std::int32_t BASE_UNIT_LETTER_COUNT = 52;

struct View;

// One control and the widget that shows it.
struct Binding {
    // Lets a signal handler, which receives only its Binding, reach the dialog and the syncing
    // flag.
    View* view = nullptr;
    Window* control = nullptr;
    GtkWidget* widget = nullptr;
    GtkWidget* content = nullptr;  // the label inside a static text's clipping frame
};

struct View {
    Window* dialog = nullptr;
    GtkWidget* window = nullptr;
    // In the order of the dialog's controls, which is also the Tab order. Each binding has its own
    // heap block, so the address given to g_signal_connect stays valid when the vector grows.
    std::vector<std::unique_ptr<Binding>> bindings;
    bool syncing = false;
};

// The stylesheet is installed for the whole screen; selecting by this widget name confines its
// rules to the dialog's window.
constexpr const char* VIEW_NAME = "dialog-view";
constexpr const char* PUSH_BUTTON_CLASS = "push-button";

// The dialog's font for the window and its controls, and no theme minimum that could make a
// control larger than its rectangle.
void style_view(GtkWidget* window, const std::string& font_name, std::int32_t point_size)
{
    gtk_widget_set_name(window, VIEW_NAME);
    GtkCssProvider* provider = gtk_css_provider_new();
    // Quotes and backslashes in the font name are escaped so that they cannot end the quoted CSS
    // string early.
    gchar* quoted = g_strescape(font_name.c_str(), nullptr);
    gchar* css = g_strdup_printf("#%s, #%s * { font-family: \"%s\"; font-size: %dpt; }\n"
                                 "#%s button.%s { min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0; }\n",
                                 VIEW_NAME, VIEW_NAME, quoted, point_size, VIEW_NAME, PUSH_BUTTON_CLASS);
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_free(css);
    g_free(quoted);
    // The screen holds its own reference to the provider, so this gives up only the local one.
    g_object_unref(provider);
}

void set_desktop_from_monitor()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A display may name no primary monitor; the first one stands in. With no monitor at all the
    // desktop rectangle is left as it was.
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return;
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    // GDK gives a size, Rect wants edges: a monitor at x = 1920 that is 1920 wide has its right
    // edge at 3840.
    set_desktop_rect(Rect{area.x, area.y, area.x + area.width, area.y + area.height});
}

std::int32_t width_of(const Rect& rect) { return rect.right - rect.left; }
std::int32_t height_of(const Rect& rect) { return rect.bottom - rect.top; }

// Sends nothing while the view itself updates its widgets.
void after_message(View& view);

void on_clicked(GtkButton*, gpointer data)
{
    auto* binding = static_cast<Binding*>(data);
    if (binding->view->syncing) {
        return;
    }
    click_control(binding->view->dialog, binding->control->id);
    // The click may have changed any part of the record, so the whole view is brought up to date,
    // not just this button.
    after_message(*binding->view);
}

void on_list_changed(GtkComboBox* combo, gpointer data)
{
    auto* binding = static_cast<Binding*>(data);
    // GTK emits "changed" for changes made by code too. Without this test, emptying the list in
    // sync_list would write the passing "no active row" value, -1, into the record's selection.
    if (!binding->view->syncing) {
        choose_list_entry(binding->control, gtk_combo_box_get_active(combo));
    }
}

bool takes_tab_stop(const Window& control)
{
    return (control.style & WS_TABSTOP) != 0 && control.enabled && control.visible;
}

// The binding whose widget holds the keyboard focus; nothing when no control has it.
std::optional<std::size_t> focused_binding(const View& view)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(view.window));
    for (std::size_t index = 0; index < view.bindings.size(); ++index) {
        GtkWidget* widget = view.bindings[index]->widget;
        // The focus may sit on a widget inside the control, as with a combo box, whose inner
        // button takes it; so descendants count as the control itself.
        if (focus != nullptr && (focus == widget || gtk_widget_is_ancestor(focus, widget))) {
            return index;
        }
    }
    return std::nullopt;
}

// Focuses the first control after (or before) binding `from` that has the tab-stop style and
// can take the focus now, in the template's order and round the end; the others are passed over.
void focus_tab_stop_after(View& view, std::size_t from, bool backwards)
{
    const std::size_t count = view.bindings.size();
    std::size_t index = from;
    // The last of the `count` steps comes back to `from`, so a lone tab stop keeps the focus. With
    // no tab stop at all the focus stays where it is.
    for (std::size_t step = 0; step < count; ++step) {
        // `count` is added before 1 is taken away because the index is unsigned: going back from 0
        // among 5 controls gives (0 + 5 - 1) % 5 = 4.
        index = backwards ? (index + count - 1) % count : (index + 1) % count;
        if (takes_tab_stop(*view.bindings[index]->control)) {
            gtk_widget_grab_focus(view.bindings[index]->widget);
            return;
        }
    }
}

// The first tab stop: where the focus starts when the initialisation returned TRUE.
void focus_first_tab_stop(View& view)
{
    if (!view.bindings.empty()) {
        // The search begins one step past its starting point, so starting at the last binding
        // makes index 0 the first one tried.
        focus_tab_stop_after(view, view.bindings.size() - 1, false);
    }
}

// Tab and Shift+Tab.
void move_to_tab_stop(View& view, bool backwards)
{
    if (const std::optional<std::size_t> current = focused_binding(view)) {
        focus_tab_stop_after(view, *current, backwards);
    } else if (!view.bindings.empty()) {
        // Without a focused control, Tab starts from the last binding and so tries the first,
        // while Shift+Tab starts from 0 and so tries the last.
        focus_tab_stop_after(view, backwards ? 0 : view.bindings.size() - 1, backwards);
    }
}

bool is_tab(const GdkEventKey& event)
{
    return event.keyval == GDK_KEY_Tab || event.keyval == GDK_KEY_KP_Tab || event.keyval == GDK_KEY_ISO_Left_Tab;
}

// Runs before GTK's own key handling. TRUE ends the event there, so GTK does not also move the
// focus for a Tab; FALSE lets other keys go on to the focused widget.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto* view = static_cast<View*>(data);
    if (is_tab(*event)) {
        // Shift+Tab can arrive as a key value of its own, ISO_Left_Tab, which counts as shifted
        // whatever the modifier state says.
        const bool shifted = (event->state & GDK_SHIFT_MASK) != 0 || event->keyval == GDK_KEY_ISO_Left_Tab;
        move_to_tab_stop(*view, shifted);
        return TRUE;
    }
    if (event->keyval != GDK_KEY_Escape) {
        return FALSE;
    }
    press_escape(view->dialog);
    after_message(*view);
    return TRUE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* view = static_cast<View*>(data);
    press_close_box(view->dialog);
    after_message(*view);
    return TRUE;  // the window goes when the dialog ends, not before
}

// The record keeps the frame's origin, as gtk_window_move takes it: the event's own position is
// the client area's, which lies below a window manager's title bar, and moving to it would push
// the dialog down by the title bar after every message.
gboolean on_configure(GtkWidget* window, GdkEventConfigure*, gpointer data)
{
    auto* view = static_cast<View*>(data);
    Rect& rect = view->dialog->rect;
    gint x = 0;
    gint y = 0;
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    // Shifts the rectangle by the difference, which keeps its size: from left = 100 to x = 130 is
    // a shift of 30. If the record did not follow the user's move, the next sync_view would put
    // the window back at its old place.
    offset_rect(&rect, x - rect.left, y - rect.top);
    return FALSE;
}

GtkWidget* make_button(Binding& binding)
{
    GtkWidget* button = gtk_button_new_with_label(binding.control->text.c_str());
    // A long text must not widen the button past its rectangle.
    gtk_label_set_ellipsize(GTK_LABEL(gtk_bin_get_child(GTK_BIN(button))), PANGO_ELLIPSIZE_END);
    // The stylesheet in style_view finds buttons by this class and lifts the theme's minimum size
    // from them.
    gtk_style_context_add_class(gtk_widget_get_style_context(button), PUSH_BUTTON_CLASS);
    g_signal_connect(button, "clicked", G_CALLBACK(on_clicked), &binding);
    return button;
}

GtkWidget* make_static_text(Binding& binding)
{
    GtkWidget* label = gtk_label_new(binding.control->text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0F);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    // A text broken inside a word is shown with its own characters only: no added hyphen.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
    // The frame clips what does not fit the rectangle, as a static control does.
    GtkWidget* frame = gtk_scrolled_window_new(nullptr, nullptr);
    // The external policy shows no scroll bars and still lets the frame be smaller than its
    // content. With GTK_POLICY_NEVER the frame would grow to the label's size.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
    // A label cannot scroll by itself, so GTK puts a viewport between it and the frame. The
    // frame's child is therefore the viewport, and the label has to be remembered separately in
    // `content`.
    gtk_container_add(GTK_CONTAINER(frame), label);
    // A static text never takes the focus, nor does the frame around it.
    gtk_widget_set_can_focus(frame, FALSE);
    gtk_widget_set_can_focus(gtk_bin_get_child(GTK_BIN(frame)), FALSE);
    binding.content = label;
    return frame;
}

// The list starts empty; sync_list fills it from the record. Its cells shorten long entries with
// an ellipsis, so that an entry does not widen the box past its rectangle.
GtkWidget* make_list(Binding& binding)
{
    GtkWidget* combo = gtk_combo_box_text_new();
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
    for (GList* cell = cells; cell != nullptr; cell = cell->next) {
        g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    }
    // Frees only the list nodes; the cell renderers still belong to the combo box.
    g_list_free(cells);
    g_signal_connect(combo, "changed", G_CALLBACK(on_list_changed), &binding);
    return combo;
}

GtkWidget* make_widget(Binding& binding)
{
    switch (binding.control->kind) {
    case WindowKind::push_button:
        return make_button(binding);
    case WindowKind::static_text:
        return make_static_text(binding);
    case WindowKind::combo_box:
        return make_list(binding);
    // Other kinds are shown as static text. This has to match the default case of sync_control,
    // which writes to `content`, a field that only make_static_text sets.
    default:
        return make_static_text(binding);
    }
}

void build_view(View& view, const DialogTemplate& parsed)
{
    Window* dialog = view.dialog;
    view.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // From here on message boxes and pickers can find the window through the record and use it as
    // their parent.
    dialog->view = view.window;
    style_view(view.window, parsed.font_name, parsed.font_size);
    gtk_window_set_resizable(GTK_WINDOW(view.window), (dialog->style & WS_THICKFRAME) != 0);
    gtk_window_set_decorated(GTK_WINDOW(view.window), (dialog->style & WS_CAPTION) != 0);
    gtk_window_set_default_size(GTK_WINDOW(view.window), width_of(dialog->rect), height_of(dialog->rect));
    GtkWidget* fixed = gtk_fixed_new();
    // A window that cannot be resized takes its size from what its content requests, not from the
    // default size, so the size is given in both places.
    gtk_widget_set_size_request(fixed, width_of(dialog->rect), height_of(dialog->rect));
    gtk_container_add(GTK_CONTAINER(view.window), fixed);
    for (const std::unique_ptr<Window>& control : dialog->controls) {
        auto binding = std::make_unique<Binding>();
        binding->view = &view;
        binding->control = control.get();
        binding->widget = make_widget(*binding);
        // The rectangle is relative to the dialog's client area, as the fixed container places its
        // children.
        const Rect& rect = control->rect;
        // A drop-down list's rectangle includes its dropped list: the closed box keeps its own height.
        const std::int32_t height = control->kind == WindowKind::combo_box ? -1 : height_of(rect);
        gtk_widget_set_size_request(binding->widget, width_of(rect), height);
        gtk_fixed_put(GTK_FIXED(fixed), binding->widget, rect.left, rect.top);
        // Only the pointer moves into the vector; the Binding stays at the address its signal
        // handler already holds.
        view.bindings.push_back(std::move(binding));
    }
    g_signal_connect(view.window, "key-press-event", G_CALLBACK(on_key_press), &view);
    g_signal_connect(view.window, "delete-event", G_CALLBACK(on_delete), &view);
    g_signal_connect(view.window, "configure-event", G_CALLBACK(on_configure), &view);
}

void sync_list(const Binding& binding)
{
    GtkComboBox* combo = GTK_COMBO_BOX(binding.widget);
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    const auto& entries = binding.control->entries;
    if (static_cast<std::size_t>(gtk_tree_model_iter_n_children(model, nullptr)) != entries.size()) {
        // Emptying the list also clears the active row, so the selection has to be applied after
        // the refill, below.
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(combo));
        for (const std::string& entry : entries) {
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), entry.c_str());
        }
    }
    if (gtk_combo_box_get_active(combo) != binding.control->selection) {
        gtk_combo_box_set_active(combo, binding.control->selection);
    }
}

void sync_control(const Binding& binding)
{
    const Window& control = *binding.control;
    gtk_widget_set_sensitive(binding.widget, control.enabled);
    gtk_widget_set_visible(binding.widget, control.visible);
    switch (control.kind) {
    case WindowKind::push_button:
        if (control.text != gtk_button_get_label(GTK_BUTTON(binding.widget))) {
            gtk_button_set_label(GTK_BUTTON(binding.widget), control.text.c_str());
        }
        break;
    case WindowKind::combo_box:
        sync_list(binding);
        break;
    default:
        gtk_label_set_text(GTK_LABEL(binding.content), control.text.c_str());
        break;
    }
}

// Brings the widgets in step with the record.
void sync_view(View& view)
{
    // Setting a list's active row below emits "changed"; the flag keeps that from coming back as a
    // choice by the user. It is cleared only after the last control.
    view.syncing = true;
    Window* dialog = view.dialog;
    gtk_window_set_title(GTK_WINDOW(view.window), dialog->text.c_str());
    gtk_widget_set_visible(view.window, dialog->visible);
    gint x = 0;
    gint y = 0;
    gtk_window_get_position(GTK_WINDOW(view.window), &x, &y);
    // Both positions are the frame's origin, the one on_configure stores, so a window already in
    // place is not moved.
    if (x != dialog->rect.left || y != dialog->rect.top) {
        gtk_window_move(GTK_WINDOW(view.window), dialog->rect.left, dialog->rect.top);
    }
    for (const std::unique_ptr<Binding>& binding : view.bindings) {
        sync_control(*binding);
    }
    view.syncing = false;
}

void after_message(View& view)
{
    // A message may have ended the dialog. Its widgets are then left as they are, since the main
    // loop is about to finish and destroy them.
    if (!view.dialog->ended) {
        sync_view(view);
    }
}

}  // namespace

bool open_display()
{
    // The initialisation runs on the first call only; later calls return the same answer, a
    // failure included.
    static const bool opened = [] {
        if (gtk_init_check(nullptr, nullptr) == FALSE) {
            return false;
        }
        // Nothing slides in: keys typed while the file chooser's location bar was still sliding
        // in reached an entry not yet on the screen (GTK then warns and drops them).
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
        return true;
    }();
    return opened;
}

// The display must be open already, since the Pango context comes from GDK's default screen. The
// width is the rounded average over the letters, the height the font's ascent plus descent rounded
// up to whole pixels.
BaseUnits measure_base_units(const std::string& name, std::int32_t point_size)
{
    PangoContext* context = gdk_pango_context_get();
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, name.c_str());
    pango_font_description_set_size(font, point_size * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, BASE_UNIT_LETTERS, -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    const std::int32_t height =
        PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(layout);
    pango_font_description_free(font);
    g_object_unref(context);
    // Adding half the letter count rounds to the nearest pixel: a string 390 pixels wide gives
    // (390 + 26) / 52 = 8, one of 389 gives 7.
    return BaseUnits{(logical.width + BASE_UNIT_LETTER_COUNT / 2) / BASE_UNIT_LETTER_COUNT, height};
}

// Returns the dialog's result, or -1 when the template does not parse, the display does not open
// or the record cannot be created.
std::intptr_t dialog_box_indirect_param(std::span<const std::uint8_t> template_bytes, Window* owner,
                                        DialogProcedure procedure, std::intptr_t init_param)
{
    const std::optional<DialogTemplate> parsed = parse_dialog_template(template_bytes);
    if (!parsed || !open_display()) {
        return -1;
    }
    set_desktop_from_monitor();
    // The font comes from the parsed template and has to be measured first, because create_dialog
    // needs the base units.
    const BaseUnits units = measure_base_units(parsed->font_name, parsed->font_size);
    std::unique_ptr<Window> dialog = create_dialog(template_bytes, owner, procedure, units);
    if (!dialog) {
        return -1;
    }
    View view;
    view.dialog = dialog.get();
    build_view(view, *parsed);
    // The widgets exist by now, so a message box shown during WM_INITDIALOG has a window to stand
    // over.
    const bool focus_first = send_message(dialog.get(), WM_INITDIALOG, 0, init_param) != MESSAGE_NOT_HANDLED;
    // Shows the content but not the window itself. This also reaches inner widgets that have no
    // binding, such as labels and viewports; after_message then hides the controls the record has
    // as hidden and decides on the window.
    gtk_widget_show_all(gtk_bin_get_child(GTK_BIN(view.window)));
    // Applied only after WM_INITDIALOG, so the window first appears with the state the procedure
    // gave it.
    if ((dialog->style & WS_VISIBLE) != 0) {
        dialog->visible = true;
    }
    after_message(view);
    if (focus_first) {
        focus_first_tab_stop(view);
    }
    // A dialog ended during WM_INITDIALOG skips this loop, and its window is never shown, as
    // after_message did nothing either.
    while (!dialog->ended) {
        gtk_main_iteration();
    }
    // Cleared before the window goes, so that the record does not point to a destroyed widget.
    dialog->view = nullptr;
    gtk_widget_destroy(view.window);
    // Handles what the destruction left queued, so the window leaves the screen before the caller
    // goes on, even if the caller runs no main loop.
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    return dialog->result;
}
