/*
 * Draws text either with escape sequences on a terminal or as plain lines padded with blanks
 * anywhere else. One shared Console record holds the streams, both output choices and the position
 * reached in plain output; console_open replaces it as a whole, so it belongs before the drawing
 * calls. In plain output goto_xy compares the wanted place with that position and writes what is
 * needed to get there, console_print moves the column on, and read_token marks the line as
 * unknown. Conversion to UTF-8 happens on the way out, after the column has been counted.
 */
#include "platform/console_io.h"

#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstring>

namespace {

// Unicode code points of bytes 0x80 to 0xFF of code page 1250.
constexpr char16_t CP1250_HIGH[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr char BEL = 7;
// Differs from each line number in use (0 to 24), so after a read the next goto_xy in plain output
// has to begin a new line.
constexpr std::uint32_t NO_LINE = 0xFFFFFFFF;

// Until console_open is called, these defaults give plain, unconverted output on the standard
// streams.
struct Console {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    bool terminal = false;
    bool utf8 = false;
    // Where plain output stands: its line and column, and whether anything was written yet.
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    bool started = false;
};

Console console;

// Takes only codes from 0x80 up; the caller copies ASCII itself. Codes below 0x800 give two bytes
// (0x0104 becomes C4 84), the others three (0x20AC becomes E2 82 AC).
void append_utf8(std::string& text, char16_t code)
{
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
        return;
    }
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
}

void write_raw(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), console.out); }

// The cast keeps the argument in the range isspace accepts. It would also turn EOF into an
// ordinary byte value, so callers test for EOF first.
bool is_blank(int c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void console_open()
{
    // Must come before locale_is_utf8: a program starts in the "C" locale, and nl_langinfo reports
    // on whichever locale is current.
    std::setlocale(LC_CTYPE, "");
    console_open(stdin, stdout, isatty(STDOUT_FILENO) == 1, locale_is_utf8());
}

void console_open(std::FILE* in, std::FILE* out, bool terminal, bool utf8)
{
    // Replacing the whole record also resets line, column and started, so nothing of an earlier
    // stream's position remains.
    console = Console{in, out, terminal, utf8};
}

void goto_xy(std::uint32_t x, std::uint32_t y)
{
    if (console.terminal) {
        // Terminal positions count from 1, the arguments from 0.
        std::fprintf(console.out, "\x1b[%u;%uH", y + 1, x + 1);
        return;
    }
    if (console.started && (y != console.line || x < console.column)) {
        write_raw("\n");
        console.column = 0;
    }
    console.started = true;
    console.line = y;
    for (; console.column < x; ++console.column) {
        write_raw(" ");
    }
}

void clear_line(std::uint32_t y)
{
    if (console.terminal) {
        std::fprintf(console.out, "\x1b[%u;1H\x1b[2K", y + 1);
    }
}

void beep() { write_raw(std::string_view(&BEL, 1)); }

void console_print(std::string_view text)
{
    console.started = true;
    // Counted before conversion, because code page 1250 has one byte per character; the UTF-8
    // length would put the column too far right.
    console.column += static_cast<std::uint32_t>(text.size());
    if (console.utf8) {
        write_raw(cp1250_to_utf8(text));
    } else {
        write_raw(text);
    }
}

void console_flush() { std::fflush(console.out); }

bool read_token(char* buffer, std::size_t size)
{
    console_flush();
    int c = std::fgetc(console.in);
    while (c != EOF && is_blank(c)) {
        c = std::fgetc(console.in);
    }
    if (c == EOF) {
        buffer[0] = '\0';
        return false;
    }
    std::size_t length = 0;
    while (c != EOF && !is_blank(c)) {
        // Keeps one byte for the NUL: with size 4 the token "abcdef" is stored as "abc". Reading
        // goes on to the blank after the token, so the next call doesn't start in the dropped
        // rest. The size must be at least 1, as the NUL is written in any case.
        if (length + 1 < size) {
            buffer[length++] = static_cast<char>(c);
        }
        c = std::fgetc(console.in);
    }
    buffer[length] = '\0';
    // Plain output never shows the answer: what follows the question begins a new line.
    console.line = NO_LINE;
    return true;
}

void console_close()
{
    write_raw("\n");
    console_flush();
}

std::string cp1250_to_utf8(std::string_view text)
{
    std::string converted;
    // The extra quarter is only a first guess at the growth; the string enlarges itself when more
    // characters need two or three bytes.
    converted.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            converted += c;
        } else {
            append_utf8(converted, CP1250_HIGH[byte - 0x80]);
        }
    }
    return converted;
}

bool locale_is_utf8()
{
    const char* codeset = nl_langinfo(CODESET);
    // The comparison is exact, so text stays unconverted under a character set name other than
    // these two.
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
