/*
 * Turns a tree of moves, or raw records, into the bytes of a book file. The tree form first lays
 * the moves out as records and then hands them to the raw form, which packs each into two 32-bit
 * words behind the header. Damage enters on the way: links, counts and move bits while records are
 * placed, the cut once the bytes exist.
 */
#include "tests/adapter/book_writer.h"

#include <deque>
#include <fstream>

namespace {

// Lowest byte first, whatever the byte order of the machine.
void put_word(std::vector<std::uint8_t>& bytes, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

// Places every level of the tree: the first moves at record 1, then breadth-first.
std::vector<BookRecord> place_tree(const std::vector<BookTreeMove>& first_moves)
{
    struct Pending {
        const BookTreeMove* move;
        // An index, because `records` may move in memory as it grows.
        std::size_t record;  // index into `records`, 0 = record 1
    };
    std::vector<BookRecord> records;
    std::deque<Pending> queue;
    const auto place_level = [&](const std::vector<BookTreeMove>& level) {
        const std::size_t first = records.size();
        for (const BookTreeMove& move : level) {
            queue.push_back({&move, records.size()});
            records.push_back(BookRecord{0, move.excluded, 0,
                                         static_cast<std::uint16_t>(book_code(move.move) | move.extra_move_bits),
                                         move.weight});
        }
        return first;
    };
    place_level(first_moves);
    while (!queue.empty()) {
        const Pending pending = queue.front();
        queue.pop_front();
        const BookTreeMove& move = *pending.move;
        // The + 1 skips the header, record 0. place_level can reallocate `records`, so the
        // reference below is taken only after it.
        const std::size_t first = move.replies.empty() ? 0 : place_level(move.replies) + 1;
        BookRecord& record = records[pending.record];
        record.first_child = move.first_child.value_or(static_cast<std::uint32_t>(first));
        record.child_count = move.child_count.value_or(static_cast<std::uint32_t>(move.replies.size()));
    }
    return records;
}

}  // namespace

std::uint16_t book_code(const std::string& move)
{
    // e2 is 4 + 8 * 1 = 12 and e4 is 4 + 8 * 3 = 28, so "e2e4" gives 12 + 64 * 28 = 1804.
    const auto square = [](char file, char rank) { return (file - 'a') + 8 * (rank - '1'); };
    return static_cast<std::uint16_t>(square(move[0], move[1]) + 64 * square(move[2], move[3]));
}

std::vector<std::uint8_t> book_bytes(std::int8_t root_count, const std::vector<BookRecord>& records,
                                     std::uint8_t format_mark)
{
    std::vector<std::uint8_t> bytes{format_mark, static_cast<std::uint8_t>(root_count), 0, 0, 0, 0, 0, 0};
    bytes.reserve(8 * (records.size() + 1));
    for (const BookRecord& record : records) {
        // The masks keep an oversized value from spilling into the neighbouring field.
        put_word(bytes, (record.first_child & 0xFFFFFFu) | (record.excluded ? 1u << 24 : 0u) |
                            (record.child_count & 0x7Fu) << 25);
        // The move takes the low 14 bits and the weight the upper 18: e2e4 with weight 5 gives
        // 1804 + 5 * 16384 = 83724.
        put_word(bytes, (record.move & 0x3FFFu) | (record.weight & 0x3FFFFu) << 14);
    }
    return bytes;
}

std::vector<std::uint8_t> book_bytes(const std::vector<BookTreeMove>& first_moves, const BookDamage& damage)
{
    const auto root_count = damage.root_count.value_or(static_cast<std::int8_t>(first_moves.size()));
    std::vector<std::uint8_t> bytes = book_bytes(root_count, place_tree(first_moves), damage.format_mark);
    // Only shortens; a length beyond the end adds no padding.
    if (damage.truncate_to_bytes && *damage.truncate_to_bytes < bytes.size()) {
        bytes.resize(*damage.truncate_to_bytes);
    }
    return bytes;
}

bool write_book(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
