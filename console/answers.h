#pragma once
// What the dialogue accepts as an answer. Each reads only the first characters of the token
// and ignores the rest; a refused answer is an empty result.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/board.h"

// True when the answer's first character is one of `accepted`.
bool first_char_is_one_of(const char* answer, std::string_view accepted);

// One answer of the set-up: the end of the placement, or a piece on a square.
struct Placement {
    bool end;
    PieceCode piece;
    std::uint32_t file;
    std::uint32_t rank;
};

// "ke3" (a Black king on e3), "He1" (a White queen on e1), "x" or "X" (the end).
std::optional<Placement> parse_placement(const char* answer);

struct MoveSquares {
    std::uint32_t from_file;
    std::uint32_t from_rank;
    std::uint32_t to_file;
    std::uint32_t to_rank;
};

// A move text of lower-case file letters and rank digits: "e2e4".
std::optional<MoveSquares> parse_move_text(const char* answer);

// The promotion piece of "h", "w", "g" or "s" in the colour of `pawn`.
std::optional<PieceCode> parse_promotion(const char* answer, PieceCode pawn);

// Seconds of an "h:mm" answer (minutes' tens 0 to 5): "0:30" is 1800.
std::optional<std::int32_t> parse_elapsed_seconds(const char* answer);

// True when the time question follows the engine's `engine_moves`-th move since it was last
// asked: after every 5th while at least 1200 seconds remain, after every 3rd below that,
// and never at 300 seconds or less.
bool time_question_due(std::int32_t remaining_seconds, std::uint32_t engine_moves);
