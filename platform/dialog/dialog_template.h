#pragma once
// The in-memory dialog template: a header followed by its items, each item aligned to 4 bytes,
// words little-endian, texts in UTF-16. Writing and reading back, so a program can hold its
// dialog as template bytes and the layer can build the dialog from them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A class, menu or text field: a predefined atom (ordinal) or a text.
struct TemplateName {
    std::optional<std::uint16_t> ordinal;
    std::string text;  // when there is no ordinal; empty = none
    bool operator==(const TemplateName&) const = default;
};

// Position and size in dialog units.
struct TemplateRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    bool operator==(const TemplateRect&) const = default;
};

struct DialogTemplateItem {
    std::uint32_t style = 0;
    std::uint32_t extended_style = 0;
    TemplateRect rect;
    std::uint16_t id = 0;
    TemplateName class_name;
    TemplateName title;
    std::vector<std::uint8_t> creation_data;
    bool operator==(const DialogTemplateItem&) const = default;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t extended_style = 0;
    TemplateRect rect;
    TemplateName menu;
    TemplateName class_name;
    std::string title;
    std::uint16_t font_size = 0;  // with DS_SETFONT only
    std::string font_name;
    std::vector<DialogTemplateItem> items;
    bool operator==(const DialogTemplate&) const = default;
};

// The template's bytes; texts are taken as Latin-1 (the dialog's texts are ASCII).
std::vector<std::uint8_t> write_dialog_template(const DialogTemplate& dialog);

// The template read back from its bytes; nothing when the bytes end early or hold an extended
// template.
std::optional<DialogTemplate> parse_dialog_template(std::span<const std::uint8_t> bytes);
