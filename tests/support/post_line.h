#pragma once
// Reads the engine's thinking output back: "depth score time nodes move move ... " lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PostLine {
    std::int32_t depth;
    std::int32_t score;
    std::int32_t centiseconds;
    std::int32_t nodes;
    std::vector<std::string> moves;
};

// True when `text` is a whole decimal integer, optionally negative.
bool is_integer(std::string_view text);

// One post line without its line end: four integers and then the moves (e2e4, e7e8Q), each of
// them followed by exactly one blank. Nothing when the line has any other form.
std::optional<PostLine> parse_post_line(std::string_view line);
