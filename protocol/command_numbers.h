#pragma once
// Numbers behind a command word, read the way a "word %d %d" scan reads them, but without
// overflow: a value beyond the 32-bit range is clamped to its bound.

#include <cstdint>

// Reads up to `count` numbers from `line`, which must begin with `word` exactly. Each number
// may follow blanks and carries an optional sign. Reading stops at the first missing or
// malformed number; returns how many were stored in `values` (the others are not touched).
std::uint32_t read_command_numbers(const char* line, const char* word, std::int32_t* values,
                                   std::uint32_t count);

// value × 1000, clamped to the 32-bit range.
std::int32_t scale_by_thousand(std::int32_t value);

// Reads one signed decimal number at *cursor after any white space and moves the cursor
// behind it; false (cursor and value untouched) when no number stands there.
bool read_signed_number(const char** cursor, std::int32_t* value);
