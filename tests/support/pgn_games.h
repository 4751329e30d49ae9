/*
 * Splits PGN text into games and plays them out on a board. parse_pgn collects the tag lines and
 * the movetext of each game and hands the movetext to read_movetext, which extracts moves, result
 * and comment. replay_game then compares each written move with the legal moves of the current
 * position through matches_san. A text that fits no legal move or several of them stops the replay
 * with an error.
 */
#pragma once
// Games saved by an interface in PGN, read back and replayed move by move with the engine's
// own generator and legality filter, so that every move of a game is checked for legality.

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/legality.h"
#include "engine/move.h"
#include "engine/move_gen.h"
#include "tests/support/fen.h"

struct PgnGame {
    std::map<std::string, std::string> tags;
    std::vector<std::string> moves;  // SAN, as written
    // Taken from the movetext, independent of a Result entry in `tags`.
    std::string result;              // the result token closing the movetext; empty when missing
    std::string termination;         // the last comment before the result
};

namespace pgn_detail {

inline bool is_result(std::string_view token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// "12." or "12..." opens a move; a move may be written right behind it.
inline std::string_view without_move_number(std::string_view token)
{
    std::size_t digits = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])) != 0) {
        ++digits;
    }
    std::size_t end = digits;
    while (end < token.size() && token[end] == '.') {
        ++end;
    }
    // Digits and at least one dot are both needed before anything is cut: "12.e4" gives "e4",
    // "12..." gives an empty text, and "e4" stays whole.
    return digits > 0 && end > digits ? token.substr(end) : token;
}

// Each pass consumes one item at `i`: a blank, a comment, a variation or a word.
inline void read_movetext(std::string_view text, PgnGame& game)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '{') {
            const std::size_t close = text.find('}', i);
            // A comment without its closing brace runs to the end of the text.
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            // Each comment replaces the one before it, so the last one remains.
            game.termination = std::string(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == ';') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '(') {
            // Variations can nest and are skipped as a whole: for "(a (b) c)" the depth goes 1, 2,
            // 1, 0, and the loop stops at the outer parenthesis.
            int depth = 0;
            for (; i < text.size(); ++i) {
                depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
                if (depth == 0) {
                    break;
                }
            }
            ++i;
        } else {
            std::size_t end = i;
            // A brace ends a word too, so "e4{good}" yields the move e4 and then a comment.
            while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0 && text[end] != '{') {
                ++end;
            }
            const std::string_view token = text.substr(i, end - i);
            i = end;
            // Tested before the move number is cut off, so a result is not stored as a move.
            if (is_result(token)) {
                game.result = std::string(token);
                continue;
            }
            const std::string_view move = without_move_number(token);
            if (!move.empty()) {
                game.moves.emplace_back(move);
            }
        }
    }
}

// K Q R B N or P for any piece code.
inline char piece_type(PieceCode code)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(piece_letter(code))));
}

// Expects `san` without trailing check and annotation marks, which replay_game removes. A true
// result does not mean that the move is the only one that fits; the caller counts the matches.
inline bool matches_san(const MoveNode& move, std::string_view san)
{
    if (san == "O-O" || san == "O-O-O") {
        // Files count from 0, so the king goes from e (4) to g (6) or c (2). A legal king move
        // covers two files only when castling, so the rank needs no test.
        return piece_type(move.piece) == 'K' && move.from.file == 4 && move.to.file == (san == "O-O" ? 6U : 2U);
    }
    char promotion = 0;
    const std::size_t equals = san.find('=');
    if (equals != std::string_view::npos) {
        // An equals sign with nothing behind it becomes '?', which is no piece letter, so no move
        // matches.
        promotion = equals + 1 < san.size() ? san[equals + 1] : '?';
        san = san.substr(0, equals);
    }
    // Case matters here: "Bc4" is a bishop move, while "bc4" starts with a file and belongs to a
    // pawn.
    const bool pawn = san.empty() || std::string_view("KQRBN").find(san[0]) == std::string_view::npos;
    // An x must be written exactly when the move captures.
    if ((san.find('x') != std::string_view::npos) != (move.captured != EMPTY)) {
        return false;
    }
    std::string body;
    for (char c : pawn ? san : san.substr(1)) {
        if (c != 'x') {
            body += c;
        }
    }
    if (body.size() < 2) {
        return false;
    }
    // The last two characters name the destination and whatever precedes them narrows the origin:
    // "Nbxd7" has become "bd7", which splits into "b" and "d7".
    const std::string destination = body.substr(body.size() - 2);
    const std::string from = body.substr(0, body.size() - 2);
    if (piece_type(move.piece) != (pawn ? 'P' : san[0]) || move.to.file != static_cast<std::uint32_t>(destination[0] - 'a') ||
        move.to.rank != static_cast<std::uint32_t>(destination[1] - '1')) {
        return false;
    }
    // The origin hint may be a file, a rank, both or empty; an empty one accepts every origin.
    for (char c : from) {
        if (c >= 'a' && c <= 'h' && move.from.file != static_cast<std::uint32_t>(c - 'a')) {
            return false;
        }
        if (c >= '1' && c <= '8' && move.from.rank != static_cast<std::uint32_t>(c - '1')) {
            return false;
        }
    }
    // A promotion must be present in both or in neither: "e8" does not match a promoting move.
    // piece_type gives uppercase for both colours, so "=Q" fits a black queen too.
    return promotion == 0 ? move.promotion == 0 : move.promotion != 0 && piece_type(move.promotion) == promotion;
}

}  // namespace pgn_detail

// Every game of a PGN text, in order.
inline std::vector<PgnGame> parse_pgn(std::string_view text)
{
    std::vector<PgnGame> games;
    std::string movetext;
    bool in_movetext = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        // After the last line this lies beyond text.size(), which ends the loop.
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            // Consecutive tag lines belong to one game; a tag line that follows movetext closes
            // that game and opens the next.
            if (in_movetext || games.empty()) {
                if (!games.empty()) {
                    pgn_detail::read_movetext(movetext, games.back());
                }
                games.emplace_back();
                movetext.clear();
                in_movetext = false;
            }
            const std::size_t space = line.find(' ');
            // From the first quote to the last, so quotes inside a value are kept.
            const std::size_t open = line.find('"');
            const std::size_t close = line.rfind('"');
            if (space != std::string_view::npos && open != std::string_view::npos && close > open) {
                games.back().tags[std::string(line.substr(1, space - 1))] =
                    std::string(line.substr(open + 1, close - open - 1));
            }
        } else if (!games.empty()) {
            // Blank lines between the tags and the moves do not count as movetext.
            in_movetext = in_movetext || !line.empty();
            // The line end is put back because it ends a ';' comment and separates words across
            // lines.
            movetext.append(line).append("\n");
        }
    }
    // No tag line follows the last game, so its movetext is read here.
    if (!games.empty()) {
        pgn_detail::read_movetext(movetext, games.back());
    }
    return games;
}

// What replaying a game found.
struct Replay {
    std::string error;  // empty when every move was legal
    Board final_board;
    // Both flags stay false when the replay stops with an error.
    bool side_to_move_mated;
    bool side_to_move_stalemated;
};

// Plays the game's moves from the initial position; each must name exactly one legal move.
inline Replay replay_game(const PgnGame& game)
{
    Replay replay{{}, board_from_fen(START_FEN), false, false};
    // A reference into the result, so an early return carries the position before the move that
    // failed.
    Board& board = replay.final_board;
    // The caller must free the list it gets.
    auto legal_moves = [&board] {
        MoveList legal = generate_moves(board);
        remove_illegal_moves(board, &legal);
        return legal;
    };
    for (std::size_t ply = 0; ply < game.moves.size(); ++ply) {
        std::string san = game.moves[ply];
        while (!san.empty() && std::string_view("+#!?").find(san.back()) != std::string_view::npos) {
            san.pop_back();
        }
        MoveList legal = legal_moves();
        const MoveNode* chosen = nullptr;
        int matches = 0;
        for (const MoveNode* move = legal; move != nullptr; move = move->next) {
            if (pgn_detail::matches_san(*move, san)) {
                chosen = move;
                ++matches;
            }
        }
        if (matches != 1) {
            free_move_list(&legal);
            replay.error = "ply " + std::to_string(ply + 1) + ": " + game.moves[ply] + " matches " +
                           std::to_string(matches) + " legal moves";
            return replay;
        }
        // `chosen` points into `legal`, so the list is freed only after the move has been made.
        Board* next = make_move_copy(board, *chosen);
        board = *next;
        release_board(next);
        free_move_list(&legal);
    }
    MoveList legal = legal_moves();
    // With no legal move left, being in check separates mate from stalemate.
    if (legal == nullptr) {
        const bool in_check = side_to_move_in_check(board) != 0;
        replay.side_to_move_mated = in_check;
        replay.side_to_move_stalemated = !in_check;
    }
    free_move_list(&legal);
    return replay;
}
