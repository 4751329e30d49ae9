#pragma once
// Test fixture: writes an opening book ("Ruminor.dat") from a small tree of moves, with knobs
// that damage it the ways a broken file or compiler could. Written from the file format alone
// (it shares no code with folivant's reader), for the reader's unit tests, folivant's program
// tests and the benchmark. Link the `adapter_test_support` library to use it.
//
// Layout: record 0 is the header; the first moves are records 1 to N; then the replies of each
// move in breadth-first order, every move's replies side by side.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One move of the tree and the replies after it.
struct BookTreeMove {
    std::string move;           // four coordinate characters, "e2e4"; castling as the king's move
    std::uint32_t weight = 1;   // 18 bits in the file
    bool excluded = false;
    std::vector<BookTreeMove> replies = {};
    // Damage knobs for this record.
    std::uint16_t extra_move_bits = 0;              // OR-ed into the move (bits 12 and 13: 0x3000)
    std::optional<std::uint32_t> child_count = {};  // written instead of the number of replies
    std::optional<std::uint32_t> first_child = {};  // written instead of where the replies lie
};

// Damage knobs for the whole file.
struct BookDamage {
    std::uint8_t format_mark = 11;
    std::optional<std::int8_t> root_count = {};        // written instead of the number of first moves
    std::optional<std::size_t> truncate_to_bytes = {};  // the file is cut to this length
};

// A raw move record, for books too large to build as a tree.
struct BookRecord {
    std::uint32_t first_child;
    bool excluded;
    std::uint32_t child_count;
    std::uint16_t move;
    std::uint32_t weight;
};

// The book code of a coordinate move text: from square + 64 * to square, square = file + 8 * rank.
std::uint16_t book_code(const std::string& move);

// The file's bytes for a tree of first moves.
std::vector<std::uint8_t> book_bytes(const std::vector<BookTreeMove>& first_moves, const BookDamage& damage = {});

// The file's bytes for a header and records 1 to records.size().
std::vector<std::uint8_t> book_bytes(std::int8_t root_count, const std::vector<BookRecord>& records,
                                     std::uint8_t format_mark = 11);

// Writes bytes to a file (replacing it); false when it cannot be written.
bool write_book(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
