/*
 * Parses the integers behind a command word and scales values without signed overflow.
 * read_command_numbers matches the word, then lets read_signed_number advance one cursor from
 * number to number. Arithmetic runs in 64 bits and clamp_to_int32 narrows the result last. Slots
 * without a number keep their contents, so callers can preload defaults.
 */
#include "protocol/command_numbers.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace {

constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t THOUSAND = 1000;

// The cast matters because isspace is undefined for negative char values other than EOF.
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::int32_t clamp_to_int32(std::int64_t value)
{
    if (value < INT32_LOW) {
        return static_cast<std::int32_t>(INT32_LOW);
    }
    if (value > INT32_HIGH) {
        return static_cast<std::int32_t>(INT32_HIGH);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool read_signed_number(const char** cursor, std::int32_t* value)
{
    const char* c = *cursor;
    while (is_blank(*c)) {
        ++c;
    }
    bool negative = false;
    if (*c == '+' || *c == '-') {
        negative = *c == '-';
        ++c;
    }
    if (!is_digit(*c)) {
        return false;
    }
    // Once past the 32-bit range the magnitude stops growing; the digits are still consumed.
    std::int64_t magnitude = 0;
    for (; is_digit(*c); ++c) {
        // 2147483648 still passes this guard and can grow to 21474836489 at most, which 64 bits
        // hold easily in either sign.
        if (magnitude <= INT32_HIGH + 1) {
            magnitude = magnitude * 10 + (*c - '0');
        }
    }
    *value = clamp_to_int32(negative ? -magnitude : magnitude);
    *cursor = c;
    return true;
}

std::uint32_t read_command_numbers(const char* line, const char* word, std::int32_t* values,
                                   std::uint32_t count)
{
    std::size_t word_length = std::strlen(word);
    if (std::strncmp(line, word, word_length) != 0) {
        return 0;
    }
    const char* cursor = line + word_length;
    std::uint32_t stored = 0;
    while (stored < count && read_signed_number(&cursor, &values[stored])) {
        ++stored;
    }
    return stored;
}

std::int32_t scale_by_thousand(std::int32_t value)
{
    // For 3000000 the product 3000000000 exceeds the range, so 2147483647 is returned.
    return clamp_to_int32(static_cast<std::int64_t>(value) * THOUSAND);
}
