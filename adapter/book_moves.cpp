/*
 * Finds a reply by following the game's moves down the book tree, drawing one record of the level
 * reached and trying it on the text board. The walk leaves its result in the shared `book_reader`,
 * where the weighted draw picks it up, so the two must run in that order with no other lookup
 * between. A failed walk and a move the board rejects both come back as 0.
 */
#include "adapter/book_moves.h"

#include <algorithm>
#include <cstring>

#include "adapter/adapter_state.h"
#include "adapter/move_text.h"
#include "platform/random15.h"
#include "platform/system_time.h"

namespace {

constexpr std::uint32_t ROOT_RECORD = 1;
constexpr std::uint32_t ONE_DRAW_RANGE = RANDOM15_MAX + 1;

// A number from 0 to total - 1: one 15-bit draw modulo the total while that covers it, two
// draws joined into 30 bits beyond (a book's weights sum to less than 2^24).
std::uint32_t draw_below(std::uint32_t total)
{
    if (total <= ONE_DRAW_RANGE) {
        return next_random15() % total;
    }
    // Separate statements fix the order of the draws, which a single expression would leave open.
    // Draws 1 and 5 give 32773 before the modulo.
    const std::uint32_t high = next_random15();
    const std::uint32_t low = next_random15();
    return (high * ONE_DRAW_RANGE + low) % total;
}

bool is_candidate(BookNode node) { return book_node_weight(node) > 0 && !book_node_excluded(node); }

// The record of the level chosen by weight among the candidates; -1 when there is none.
std::int32_t weighted_choice(std::int32_t ply)
{
    const BookNode* level = book_reader.book_nodes;
    const std::int32_t count = book_reader.book_found_count;
    std::uint32_t total = 0;
    std::int32_t last_candidate = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        if (is_candidate(level[i])) {
            total += book_node_weight(level[i]);
            last_candidate = i;
        }
    }
    // Past this point `total` is at least 1, so the modulo in draw_below never divides by zero.
    if (last_candidate < 0) {
        return -1;
    }
    if (ply == 0) {
        // The first move of a game should differ between games started in the same second.
        const std::uint64_t ticks = system_time_ticks();
        seed_random15(static_cast<std::uint32_t>(ticks >> 32) | static_cast<std::uint32_t>(ticks));
    }
    std::uint32_t r = draw_below(total);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!is_candidate(level[i])) {
            continue;
        }
        // With weights 5, 3, 2 and r = 6, the first record leaves 1, which falls within the
        // second's 3.
        if (i == last_candidate || r < book_node_weight(level[i])) {
            return i;
        }
        r -= book_node_weight(level[i]);
    }
    return last_candidate;
}

}  // namespace

bool walk_book_line(std::uint32_t first_record, std::int32_t first_ply, std::int32_t count)
{
    std::uint32_t record = first_record;
    std::int32_t level_size = count;
    // Each round descends one ply, so the walk ends within the game's length.
    for (std::int32_t ply = first_ply;; ++ply) {
        const std::int32_t held = std::min(level_size, MAX_BOOK_CHILDREN);
        if (held <= 0 || !read_book_level(record, book_reader.book_nodes, held)) {
            return false;
        }
        // Tested after the read, so `book_nodes` already holds the replies to the last move; an
        // empty line gets the root level.
        if (ply >= book_reader.book_line_length) {
            book_reader.book_found_count = held;
            return true;
        }
        const BookNode* found = std::find_if(book_reader.book_nodes, book_reader.book_nodes + held,
                                             [&](BookNode node) { return book_node_move(node) == book_reader.book_line[ply]; });
        // A known move without children also ends the walk, as it offers no reply.
        if (found == book_reader.book_nodes + held || book_node_child_count(*found) == 0) {
            return false;
        }
        record = book_node_first_child(*found);
        level_size = static_cast<std::int32_t>(book_node_child_count(*found));
    }
}

BookMoveCode choose_book_move(BookMoveCode* moves, std::int32_t n)
{
    if (!book_reader.book_file || book_reader.book_root_count <= 0 || n < 0 || n > MAX_BOOK_LINE) {
        return 0;
    }
    std::copy(moves, moves + n, book_reader.book_line);
    book_reader.book_line_length = n;
    book_reader.book_found_count = 0;
    if (!walk_book_line(ROOT_RECORD, 0, book_reader.book_root_count)) {
        return 0;
    }
    std::int32_t chosen = weighted_choice(n);
    if (chosen < 0) {
        // With no candidate, each record held is about equally likely, excluded ones included; a
        // successful walk holds at least one.
        chosen = static_cast<std::int32_t>(next_random15() % static_cast<std::uint32_t>(book_reader.book_found_count));
    }
    moves[n] = book_node_move(book_reader.book_nodes[chosen]);
    return moves[n];
}

BookMoveCode choose_playable_book_move(TextBoard& board, BookMoveCode* moves, std::int32_t n)
{
    const BookMoveCode move = choose_book_move(moves, n);
    if (move == 0) {
        return 0;
    }
    const std::array<char, BOOK_MOVE_TEXT_LENGTH> text = book_move_text(move);
    const char line[] = {text[0], text[1], text[2], text[3], '\n', '\0'};
    // Kept because the board may already have played some other move by the time the codes are
    // compared.
    const TextBoard before = board;
    const TextMoveCode played = apply_move_text(board, line);
    // Bits 12 and 13 are masked off, since the four characters cannot carry them.
    if (played == TEXT_MOVE_ILLEGAL || book_move_from_text_move(played) != (move & 0xFFF)) {
        board = before;
        return 0;
    }
    return move;
}
