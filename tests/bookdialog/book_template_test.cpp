// The dialog's in-memory template reads back to the dialog's table, and its items lie where
// the standard layout puts them (each aligned to 4 bytes).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bookdialog/book_dialog_template.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog_types.h"

namespace {

constexpr std::uint32_t BUTTON = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr std::uint32_t LABEL = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr std::uint32_t LIST = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

struct ExpectedItem {
    std::uint16_t id;
    std::uint16_t atom;
    std::uint32_t style;
    std::int16_t x, y, width, height;
};

constexpr ExpectedItem EXPECTED_ITEMS[] = {
    {1001, 0x0080, BUTTON, 5, 5, 100, 15},  {1002, 0x0080, BUTTON, 5, 25, 100, 15},
    {1003, 0x0082, LABEL, 115, 5, 210, 15}, {1004, 0x0082, LABEL, 115, 25, 210, 15},
    {1005, 0x0085, LIST, 5, 50, 100, 72},   {1, 0x0080, BUTTON, 50, 80, 100, 15},
    {2, 0x0080, BUTTON, 180, 80, 100, 15},
};

std::uint32_t double_word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
                                      (bytes[offset + 3] << 24));
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

TEST(BookTemplate, ReadsBackToTheDialogTable)
{
    const std::optional<DialogTemplate> dialog = parse_dialog_template(book_dialog_template());
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                 WS_MAXIMIZEBOX | DS_SETFONT | DS_3DLOOK | DS_ABSALIGN);
    EXPECT_EQ(dialog->style, 0x90CF0045U);
    EXPECT_EQ(dialog->extended_style, 0U);
    EXPECT_EQ(dialog->rect, (TemplateRect{5, 88, 330, 100}));
    EXPECT_EQ(dialog->menu, TemplateName{});
    EXPECT_EQ(dialog->class_name, TemplateName{});
    EXPECT_EQ(dialog->title, "");
    EXPECT_EQ(dialog->font_size, 10);
    EXPECT_EQ(dialog->font_name, "Helv");
    ASSERT_EQ(dialog->items.size(), std::size(EXPECTED_ITEMS));
    for (std::size_t i = 0; i < dialog->items.size(); ++i) {
        const DialogTemplateItem& item = dialog->items[i];
        const ExpectedItem& expected = EXPECTED_ITEMS[i];
        SCOPED_TRACE(expected.id);
        EXPECT_EQ(item.id, expected.id);
        EXPECT_EQ(item.class_name, (TemplateName{expected.atom, ""}));
        EXPECT_EQ(item.style, expected.style);
        EXPECT_EQ(item.extended_style, 0U);
        EXPECT_EQ(item.rect, (TemplateRect{expected.x, expected.y, expected.width, expected.height}));
        EXPECT_EQ(item.title, TemplateName{});
        EXPECT_TRUE(item.creation_data.empty());
    }
}

// Header: 18 bytes, empty menu, class and title (a word each), font size and "Helv" in UTF-16:
// the first item at 36; each item 26 bytes, so the next ones start at multiples of 4 after it.
TEST(BookTemplate, ItemsStartAlignedWhereTheStandardLayoutPutsThem)
{
    const std::span<const std::uint8_t> bytes = book_dialog_template();
    ASSERT_GE(bytes.size(), 36U);
    EXPECT_EQ(word_at(bytes, 8), 7);  // number of items
    std::size_t offset = 36;
    for (const ExpectedItem& expected : EXPECTED_ITEMS) {
        SCOPED_TRACE(expected.id);
        ASSERT_LE(offset + 26, bytes.size());
        EXPECT_EQ(double_word_at(bytes, offset), expected.style);
        EXPECT_EQ(word_at(bytes, offset + 16), expected.id);
        EXPECT_EQ(word_at(bytes, offset + 18), 0xFFFF);
        EXPECT_EQ(word_at(bytes, offset + 20), expected.atom);
        offset = (offset + 26 + 3) / 4 * 4;
    }
}

TEST(BookTemplate, TemplateCutShortIsRefused)
{
    const std::span<const std::uint8_t> bytes = book_dialog_template();
    for (const std::size_t length : {std::size_t{0}, std::size_t{17}, std::size_t{35}, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(parse_dialog_template(bytes.first(length)).has_value());
    }
}

}  // namespace
