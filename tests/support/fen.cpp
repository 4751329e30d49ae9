/*
 * Turns a position text into a Board, or yields nothing, so a caller never sees a half-filled
 * board. parse_fen splits the text at spaces, starts from a zeroed Board and passes it to one
 * reader per field; each reader fills its own part and returns false at the first malformed
 * character. Only form is checked here: castling rights and the en-passant square are not compared
 * with the pieces. board_from_fen wraps the same path for callers whose text must be valid.
 */
#include "tests/support/fen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The fields are views into the text, so they must not outlive it. Two spaces in a row produce an
// empty field, which raises the count that parse_fen checks; one trailing space produces none.
std::vector<std::string_view> split_fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find(' ', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        fields.push_back(text.substr(position, end - position));
        position = end + 1;
    }
    return fields;
}

// Ranks from the eighth down, files a to h within each, '/' between ranks.
bool read_placement(std::string_view text, Board& board)
{
    std::uint32_t rank = 7;
    std::uint32_t file = 0;
    bool last_was_digit = false;
    for (char c : text) {
        if (c == '/') {
            // A rank must be full before it is closed, and the test for rank 0 keeps the unsigned
            // decrement below from wrapping on a ninth rank.
            if (file != 8 || rank == 0) {
                return false;
            }
            --rank;
            file = 0;
            last_was_digit = false;
        } else if (c >= '1' && c <= '8') {
            std::uint32_t run = static_cast<std::uint32_t>(c - '0');
            // Adjacent digits are refused even when they fit: "44" fails where "8" passes.
            if (last_was_digit || file + run > 8) {
                return false;
            }
            file += run;
            last_was_digit = true;
        } else {
            PieceCode code = piece_of_letter(c);
            if (code == EMPTY || file >= 8) {
                return false;
            }
            board.squares[square_index(file, rank)] = code;
            ++file;
            last_was_digit = false;
        }
    }
    return rank == 0 && file == 8;
}

bool read_castling(std::string_view text, Board& board)
{
    if (text == "-") {
        return true;
    }
    constexpr std::string_view ORDER = "KQkq";
    std::uint32_t* rights[4] = {&board.castle_white_kingside, &board.castle_white_queenside,
                                &board.castle_black_kingside, &board.castle_black_queenside};
    std::size_t next = 0;
    for (char c : text) {
        // The search resumes after the last match, so order and uniqueness come from one test:
        // "Kq" matches at 0 and 3, while "qK" fails because K is sought from 4.
        std::size_t at = ORDER.find(c, next);
        if (at == std::string_view::npos) {
            return false;
        }
        *rights[at] = 1;
        next = at + 1;
    }
    return !text.empty();
}

bool read_en_passant(std::string_view text, Board& board)
{
    if (text == "-") {
        return true;
    }
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || (text[1] != '3' && text[1] != '6')) {
        return false;
    }
    // Only the file is kept, as 0 to 7: "e3" gives 4.
    board.ep_possible = 1;
    board.ep_file = static_cast<std::uint32_t>(text[0] - 'a');
    return true;
}

bool is_number(std::string_view text)
{
    if (text.empty() || text.size() > 6) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Board> parse_fen(std::string_view fen)
{
    std::vector<std::string_view> fields = split_fields(fen);
    if (fields.size() != 4 && fields.size() != 6) {
        return std::nullopt;
    }
    // Digit runs in the placement write nothing, so the skipped squares keep the zero value set
    // here.
    Board board{};
    board.ep_file = EP_NONE;
    if (!read_placement(fields[0], board)) {
        return std::nullopt;
    }
    if (fields[1] == "w") {
        board.side_to_move = SIDE_WHITE;
    } else if (fields[1] == "b") {
        board.side_to_move = SIDE_BLACK;
    } else {
        return std::nullopt;
    }
    if (!read_castling(fields[2], board) || !read_en_passant(fields[3], board)) {
        return std::nullopt;
    }
    if (fields.size() == 6 && (!is_number(fields[4]) || !is_number(fields[5]))) {
        return std::nullopt;
    }
    return board;
}

Board board_from_fen(std::string_view fen)
{
    std::optional<Board> board = parse_fen(fen);
    if (!board) {
        std::fprintf(stderr, "malformed position text: %s\n", std::string(fen).c_str());
        std::abort();
    }
    return *board;
}
