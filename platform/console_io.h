#pragma once
// The text console of kestrova-console: cursor placement, line clearing, the beep, text in
// code page 1250 and bounded token input.
//
// On a terminal the cursor moves with ESC [ y+1 ; x+1 H and a line is cleared with ESC [ 2K.
// Any other output (a pipe, a file) gets no escape sequence at all: what is drawn arrives as
// plain lines in the order drawn. Text is converted from code page 1250 to UTF-8 when the
// locale's character set is UTF-8 and written unchanged otherwise. Output is flushed before
// every read and whenever the program asks for it: a terminal's drawing has no line ends, so
// nothing else would bring it to the screen.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Sets the locale from the environment and chooses the output form for standard input and
// output: cursor sequences when standard output is a terminal, UTF-8 when the locale's
// character set is UTF-8.
void console_open();

// The same on the given streams with the forms chosen by the caller.
void console_open(std::FILE* in, std::FILE* out, bool terminal, bool utf8);

// Next output starts at column x (0 to 79) of line y (0 to 24). Without a terminal: a new
// line is begun unless the output already stands on line y left of column x, then blanks
// reach the column.
void goto_xy(std::uint32_t x, std::uint32_t y);

// Empties line y and leaves the cursor at its column 0; nothing without a terminal.
void clear_line(std::uint32_t y);

// The warning beep: one BEL byte.
void beep();

// Writes code page 1250 text at the cursor.
void console_print(std::string_view text);

// Brings everything written so far to the screen.
void console_flush();

// Reads one whitespace-delimited token into `buffer` (at most size - 1 bytes and a NUL),
// after flushing the output. The rest of a longer token is read and dropped. False when the
// input ends before a token starts.
bool read_token(char* buffer, std::size_t size);

// Ends the last line drawn and flushes the output.
void console_close();

// UTF-8 form of code page 1250 text; bytes the code page leaves undefined become U+FFFD.
std::string cp1250_to_utf8(std::string_view text);

// True when the current locale's character set (LC_CTYPE) is UTF-8.
bool locale_is_utf8();
