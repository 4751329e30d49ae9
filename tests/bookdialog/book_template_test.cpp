// The dialog's in-memory template reads back to the dialog's table, and its bytes are the
// standard in-memory layout (each item aligned to 4 bytes).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bookdialog/book_dialog_template.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog_types.h"

namespace {

// The item styles by value, so a wrong style constant cannot hide behind itself.
constexpr std::uint32_t BUTTON = 0x50010000;  // WS_CHILD, WS_VISIBLE, WS_TABSTOP, BS_PUSHBUTTON
constexpr std::uint32_t LABEL = 0x50000000;   // WS_CHILD, WS_VISIBLE, SS_LEFT
constexpr std::uint32_t LIST = 0x50210003;    // WS_CHILD, WS_VISIBLE, WS_VSCROLL, WS_TABSTOP, CBS_DROPDOWNLIST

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

// The template byte for byte, spelt out here rather than by the writer: header (style, extended
// style, item count, rectangle, empty menu, class and title, font size and "Helv" in UTF-16),
// then each item at the next multiple of 4 (style, extended style, rectangle, id, class atom,
// empty title, no creation data).
TEST(BookTemplate, BytesAreTheStandardInMemoryLayout)
{
    std::vector<std::uint8_t> expected;
    const auto word = [&expected](std::uint32_t value) {
        expected.push_back(static_cast<std::uint8_t>(value & 0xFF));
        expected.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    };
    const auto double_word = [&word](std::uint32_t value) {
        word(value & 0xFFFF);
        word(value >> 16);
    };
    double_word(0x90CF0045);
    double_word(0);
    word(7);
    for (const std::uint32_t value : {5, 88, 330, 100}) {
        word(value);
    }
    word(0);  // menu
    word(0);  // class
    word(0);  // title
    word(10);
    for (const char c : {'H', 'e', 'l', 'v', '\0'}) {
        word(static_cast<std::uint8_t>(c));
    }
    for (const ExpectedItem& item : EXPECTED_ITEMS) {
        while (expected.size() % 4 != 0) {
            expected.push_back(0);
        }
        double_word(item.style);
        double_word(0);
        for (const std::int16_t value : {item.x, item.y, item.width, item.height}) {
            word(static_cast<std::uint16_t>(value));
        }
        word(item.id);
        word(0xFFFF);
        word(item.atom);
        word(0);  // title
        word(0);  // creation data
    }
    const std::span<const std::uint8_t> bytes = book_dialog_template();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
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
