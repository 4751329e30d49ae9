/*
 * Builds the dialog's layout in memory as template bytes. build_template fills a DialogTemplate
 * with the controls made by item, and write_dialog_template turns it into bytes.
 * book_dialog_template does this once and then hands out views of the same stored bytes.
 */
#include "bookdialog/book_dialog_template.h"

#include <vector>

#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog_types.h"

namespace {

// DS_SETFONT says that the template carries a font, so build_template must fill in the font size
// and name.
constexpr std::uint32_t DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                       WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT | DS_3DLOOK | DS_ABSALIGN;
constexpr std::uint32_t BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr std::uint32_t LABEL_STYLE = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr std::uint32_t LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr std::uint16_t DIALOG_FONT_SIZE = 10;
constexpr const char* DIALOG_FONT_NAME = "Helv";

DialogTemplateItem item(std::uint16_t id, std::uint16_t class_atom, std::uint32_t style, std::int16_t x,
                        std::int16_t y, std::int16_t width, std::int16_t height)
{
    DialogTemplateItem result;
    result.style = style;
    result.rect = TemplateRect{x, y, width, height};
    result.id = id;
    result.class_name.ordinal = class_atom;
    return result;
}

std::vector<std::uint8_t> build_template()
{
    DialogTemplate dialog;
    dialog.style = DIALOG_STYLE;
    dialog.rect = TemplateRect{5, 88, 330, 100};
    dialog.font_size = DIALOG_FONT_SIZE;
    dialog.font_name = DIALOG_FONT_NAME;
    // By the Windows rules for templates, Tab follows this order and passes over the labels, which
    // lack WS_TABSTOP. The list's height of 72 includes its dropped-down part.
    dialog.items = {
        item(SELECT_PGN_BUTTON_ID, BUTTON_CLASS_ATOM, BUTTON_STYLE, 5, 5, 100, 15),
        item(SELECT_FOLDER_BUTTON_ID, BUTTON_CLASS_ATOM, BUTTON_STYLE, 5, 25, 100, 15),
        item(PGN_PATH_LABEL_ID, STATIC_CLASS_ATOM, LABEL_STYLE, 115, 5, 210, 15),
        item(OUTPUT_FOLDER_LABEL_ID, STATIC_CLASS_ATOM, LABEL_STYLE, 115, 25, 210, 15),
        item(PLY_LIMIT_LIST_ID, COMBO_BOX_CLASS_ATOM, LIST_STYLE, 5, 50, 100, 72),
        item(CREATE_BUTTON_ID, BUTTON_CLASS_ATOM, BUTTON_STYLE, 50, 80, 100, 15),
        item(CANCEL_BUTTON_ID, BUTTON_CLASS_ATOM, BUTTON_STYLE, 180, 80, 100, 15),
    };
    return write_dialog_template(dialog);
}

}  // namespace

std::span<const std::uint8_t> book_dialog_template()
{
    // Built at the first call and kept until the program ends, so the returned span does not
    // dangle.
    static const std::vector<std::uint8_t> bytes = build_template();
    return bytes;
}
