/*
 * Cuts a line at its blanks, reads the first four fields as numbers and takes the rest as moves,
 * giving up at the first field that does not fit. Moves are checked for their form alone, not
 * against a board.
 */
#include "tests/support/post_line.h"

#include <charconv>

namespace {

bool is_move_text(std::string_view text)
{
    if (text.size() != 4 && text.size() != 5) {
        return false;
    }
    const auto in = [](char c, char low, char high) { return c >= low && c <= high; };
    if (!in(text[0], 'a', 'h') || !in(text[1], '1', '8') || !in(text[2], 'a', 'h') || !in(text[3], '1', '8')) {
        return false;
    }
    return text.size() == 4 || std::string_view("QRBNqrbn").find(text[4]) != std::string_view::npos;
}

std::int32_t to_integer(std::string_view text)
{
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

bool is_integer(std::string_view text)
{
    std::int32_t value = 0;
    // The conversion stops at the first character it cannot use, so `end` must reach the end of
    // the text: "12x" fails, as does a number beyond 32 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::optional<PostLine> parse_post_line(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank == 0) {
            return std::nullopt;  // every field is followed by exactly one blank
        }
        fields.push_back(line.substr(0, blank));
        // Drops the field and its blank: "5 20 " yields "5" and "20", while "5 20" fails because
        // no blank follows the 20.
        line.remove_prefix(blank + 1);
    }
    if (fields.size() < 4) {
        return std::nullopt;
    }
    PostLine post{};
    // In the order of the fields on the line.
    std::int32_t* const numbers[] = {&post.depth, &post.score, &post.centiseconds, &post.nodes};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!is_integer(fields[i])) {
            return std::nullopt;
        }
        *numbers[i] = to_integer(fields[i]);
    }
    for (std::size_t i = 4; i < fields.size(); ++i) {
        if (!is_move_text(fields[i])) {
            return std::nullopt;
        }
        post.moves.emplace_back(fields[i]);
    }
    return post;
}
