/*
 * Turns the typed answers of the console dialogue into squares, pieces and seconds, and decides
 * when to ask for the time. The parsers test characters from left to right and stop at the first
 * that does not fit, so a zero-ended answer that is too short is refused without reading past its
 * end. Files and ranks come out as 0 to 7.
 */
#include "console/answers.h"

#include "console/screen.h"

namespace {

constexpr std::string_view PLACEMENT_LETTERS = "pwsghkPWSGHKxX";
constexpr std::string_view PLACEMENT_END = "xX";
constexpr std::string_view PROMOTION_LETTERS = "hwsg";
constexpr std::int32_t SECONDS_PER_HOUR = 3600;
constexpr std::int32_t SECONDS_PER_TEN_MINUTES = 600;
constexpr std::int32_t SECONDS_PER_MINUTE = 60;
constexpr std::int32_t QUESTION_FLOOR_SECONDS = 300;
constexpr std::int32_t SHORT_CADENCE_BELOW = 1200;  // a third of the hour
constexpr std::uint32_t LONG_CADENCE = 5;
constexpr std::uint32_t SHORT_CADENCE = 3;

bool is_file_letter(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank_digit(char c) { return c >= '1' && c <= '8'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Scans the codes from WHITE_KING to BLACK_PAWN, which relies on their being consecutive; a letter
// that names no piece gives EMPTY.
PieceCode piece_of_polish_letter(char letter)
{
    for (PieceCode code = WHITE_KING; code <= BLACK_PAWN; ++code) {
        if (polish_piece_letter(code) == letter) {
            return code;
        }
    }
    return EMPTY;
}

}  // namespace

bool first_char_is_one_of(const char* answer, std::string_view accepted)
{
    return answer[0] != '\0' && accepted.find(answer[0]) != std::string_view::npos;
}

std::optional<Placement> parse_placement(const char* answer)
{
    if (!first_char_is_one_of(answer, PLACEMENT_LETTERS)) {
        return std::nullopt;
    }
    // Tested before the square, since "x" comes without one.
    if (first_char_is_one_of(answer, PLACEMENT_END)) {
        return Placement{true, EMPTY, 0, 0};
    }
    if (!is_file_letter(answer[1]) || !is_rank_digit(answer[2])) {
        return std::nullopt;
    }
    // "ke3" gives the black king with file 'e' - 'a' = 4 and rank '3' - '1' = 2.
    return Placement{false, piece_of_polish_letter(answer[0]), static_cast<std::uint32_t>(answer[1] - 'a'),
                     static_cast<std::uint32_t>(answer[2] - '1')};
}

std::optional<MoveSquares> parse_move_text(const char* answer)
{
    // Each test stops at the terminating NUL, so a short answer is never read past its end.
    if (!is_file_letter(answer[0]) || !is_rank_digit(answer[1]) || !is_file_letter(answer[2]) ||
        !is_rank_digit(answer[3])) {
        return std::nullopt;
    }
    return MoveSquares{static_cast<std::uint32_t>(answer[0] - 'a'), static_cast<std::uint32_t>(answer[1] - '1'),
                       static_cast<std::uint32_t>(answer[2] - 'a'), static_cast<std::uint32_t>(answer[3] - '1')};
}

std::optional<PieceCode> parse_promotion(const char* answer, PieceCode pawn)
{
    if (!first_char_is_one_of(answer, PROMOTION_LETTERS)) {
        return std::nullopt;
    }
    const PieceCode black = piece_of_polish_letter(answer[0]);
    // The accepted letters are lower case and so name black pieces. Moving the offset from
    // BLACK_KING over to WHITE_KING relies on both colours listing their pieces in the same order.
    return pawn == WHITE_PAWN ? black - BLACK_KING + WHITE_KING : black;
}

std::optional<std::int32_t> parse_elapsed_seconds(const char* answer)
{
    if (!is_digit(answer[0]) || answer[1] != ':' || !(answer[2] >= '0' && answer[2] <= '5') ||
        !is_digit(answer[3])) {
        return std::nullopt;
    }
    // "1:25" gives 3600 + 2 * 600 + 5 * 60 = 5100.
    return (answer[0] - '0') * SECONDS_PER_HOUR + (answer[2] - '0') * SECONDS_PER_TEN_MINUTES +
           (answer[3] - '0') * SECONDS_PER_MINUTE;
}

bool time_question_due(std::int32_t remaining_seconds, std::uint32_t engine_moves)
{
    if (remaining_seconds <= QUESTION_FLOOR_SECONDS) {
        return false;
    }
    // True at exactly one count, so engine_moves has to restart after each question. With 1200
    // seconds left that count is still 5, with 1199 it is 3.
    return engine_moves == (remaining_seconds >= SHORT_CADENCE_BELOW ? LONG_CADENCE : SHORT_CADENCE);
}
