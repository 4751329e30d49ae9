/*
 * Turns a dialog template into its byte form and back. The writing functions append field after
 * field to a vector; the Reader walks the same sequence with an offset and a failure flag that is
 * never reset, so parsing can read on and judge the result at the end. Both directions must keep
 * the same field order and the same alignment, counted from the start of the template, or each
 * later field is read from the wrong place.
 */
#include "platform/dialog/dialog_template.h"

#include "platform/dialog/dialog_types.h"

namespace {

// As the first word of a name field this announces an ordinal in the next word. A first word of 0
// means no name, and anything else is already the first character of a text.
constexpr std::uint16_t ORDINAL_MARK = 0xFFFF;
constexpr std::uint16_t EXTENDED_TEMPLATE_MARK = 0xFFFF;

void put_word(std::vector<std::uint8_t>& out, std::uint16_t word)
{
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

void put_double_word(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put_word(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_word(out, static_cast<std::uint16_t>(value >> 16));
}

void put_text(std::vector<std::uint8_t>& out, const std::string& text)
{
    for (const char c : text) {
        // The step through unsigned char prevents sign extension: byte 0xE9 becomes the word
        // 0x00E9, not 0xFFE9.
        put_word(out, static_cast<unsigned char>(c));
    }
    put_word(out, 0);
}

void put_name(std::vector<std::uint8_t>& out, const TemplateName& name)
{
    if (name.ordinal) {
        put_word(out, ORDINAL_MARK);
        put_word(out, *name.ordinal);
    } else {
        // An empty text is written as its terminating zero alone, which Reader::name reads back as
        // no name.
        put_text(out, name.text);
    }
}

void put_rect(std::vector<std::uint8_t>& out, const TemplateRect& rect)
{
    for (const std::int16_t value : {rect.x, rect.y, rect.width, rect.height}) {
        // Negative values keep their bit pattern: -1 is written as 0xFFFF, and coordinate() turns
        // it back into -1.
        put_word(out, static_cast<std::uint16_t>(value));
    }
}

void align_to_double_word(std::vector<std::uint8_t>& out)
{
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// Reads the template front to back; any read past the end marks it failed.
struct Reader {
    // Only a view, so the template bytes must outlive the Reader.
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    bool failed = false;

    std::uint16_t word()
    {
        // A failed read gives 0 and leaves the offset alone. Callers can carry on with harmless
        // zeros, and the flag still records that the result is unusable.
        if (offset + 2 > bytes.size()) {
            failed = true;
            return 0;
        }
        const auto value = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
        offset += 2;
        return value;
    }

    std::uint32_t double_word()
    {
        // Two separate statements fix the order of the reads; inside one expression the compiler
        // could call word() for the high half first.
        const std::uint32_t low = word();
        const std::uint32_t high = word();
        return low | (high << 16);
    }

    std::int16_t coordinate() { return static_cast<std::int16_t>(word()); }

    TemplateRect rect()
    {
        TemplateRect result;
        result.x = coordinate();
        result.y = coordinate();
        result.width = coordinate();
        result.height = coordinate();
        return result;
    }

    // UTF-16 up to its terminating zero, as UTF-8.
    std::string text()
    {
        std::string result;
        // A text without a terminating zero ends here too, since reading past the end gives 0 and
        // sets the flag.
        for (std::uint16_t unit = word(); unit != 0 && !failed; unit = word()) {
            append_utf8(result, unit);
        }
        return result;
    }

    TemplateName name()
    {
        TemplateName result;
        const std::uint16_t first = word();
        if (first == ORDINAL_MARK) {
            result.ordinal = word();
        } else if (first != 0) {
            // The word just read belongs to the text, so step back and let text() read it again.
            offset -= 2;
            result.text = text();
        }
        return result;
    }

    // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays. The result may lie past the end;
    // the next word() then fails.
    void align_to_double_word() { offset = (offset + 3) / 4 * 4; }

    // Encodes a single unit in one to three bytes; 0x00E9, for instance, becomes C3 A9.
    static void append_utf8(std::string& out, std::uint16_t unit)
    {
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
};

DialogTemplateItem read_item(Reader& in)
{
    DialogTemplateItem item;
    in.align_to_double_word();
    item.style = in.double_word();
    item.extended_style = in.double_word();
    item.rect = in.rect();
    item.id = in.word();
    item.class_name = in.name();
    item.title = in.name();
    const std::uint16_t data_size = in.word();
    if (data_size > 0) {
        // Checked before the iterators are formed, because an iterator past the end of the span
        // would be undefined behaviour.
        if (in.offset + data_size > in.bytes.size()) {
            in.failed = true;
        } else {
            // The data is copied, so the finished item doesn't depend on the template bytes.
            item.creation_data.assign(in.bytes.begin() + static_cast<std::ptrdiff_t>(in.offset),
                                      in.bytes.begin() + static_cast<std::ptrdiff_t>(in.offset + data_size));
            in.offset += data_size;
        }
    }
    return item;
}

}  // namespace

std::vector<std::uint8_t> write_dialog_template(const DialogTemplate& dialog)
{
    std::vector<std::uint8_t> out;
    put_double_word(out, dialog.style);
    put_double_word(out, dialog.extended_style);
    // The count field is one word, so a template can hold at most 65535 items.
    put_word(out, static_cast<std::uint16_t>(dialog.items.size()));
    put_rect(out, dialog.rect);
    put_name(out, dialog.menu);
    put_name(out, dialog.class_name);
    put_text(out, dialog.title);
    // The font fields exist only with this style bit. The parser decides by the same bit, and a
    // mismatch would shift all the items.
    if ((dialog.style & DS_SETFONT) != 0) {
        put_word(out, dialog.font_size);
        put_text(out, dialog.font_name);
    }
    for (const DialogTemplateItem& item : dialog.items) {
        // Texts and creation data can end at any offset, so each item is padded here, just as
        // read_item skips the padding before it reads.
        align_to_double_word(out);
        put_double_word(out, item.style);
        put_double_word(out, item.extended_style);
        put_rect(out, item.rect);
        put_word(out, item.id);
        put_name(out, item.class_name);
        put_name(out, item.title);
        put_word(out, static_cast<std::uint16_t>(item.creation_data.size()));
        out.insert(out.end(), item.creation_data.begin(), item.creation_data.end());
    }
    return out;
}

std::optional<DialogTemplate> parse_dialog_template(std::span<const std::uint8_t> bytes)
{
    Reader in{bytes};
    DialogTemplate dialog;
    dialog.style = in.double_word();
    // The extended form starts with version 1 and the mark 0xFFFF where the style would be.
    if ((dialog.style >> 16) == EXTENDED_TEMPLATE_MARK && (dialog.style & 0xFFFF) == 1) {
        return std::nullopt;
    }
    dialog.extended_style = in.double_word();
    const std::uint16_t item_count = in.word();
    dialog.rect = in.rect();
    dialog.menu = in.name();
    dialog.class_name = in.name();
    dialog.title = in.text();
    if ((dialog.style & DS_SETFONT) != 0) {
        dialog.font_size = in.word();
        dialog.font_name = in.text();
    }
    // Stopping at the first failure keeps a large count over short bytes from filling the list
    // with empty items.
    for (std::uint16_t i = 0; i < item_count && !in.failed; ++i) {
        dialog.items.push_back(read_item(in));
    }
    // One check covers every read above, the header included. Bytes left over after the last item
    // are ignored.
    if (in.failed) {
        return std::nullopt;
    }
    return dialog;
}
