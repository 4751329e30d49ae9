#pragma once
// The opening book "Ruminor.dat": eight-byte little-endian records; record 0 is the header,
// every other record a move of the tree, the children of a move lying side by side.

#include <cstdint>
#include <string>

#include "adapter/book_move_code.h"
#include "adapter/file_stream.h"

constexpr std::uint8_t BOOK_FORMAT_MARK = 11;
constexpr std::uint32_t BOOK_RECORD_SIZE = 8;
constexpr std::int32_t MAX_BOOK_LINE = 128;     // plies a lookup follows
constexpr std::int32_t MAX_BOOK_CHILDREN = 64;  // records of a level the reader holds
constexpr const char* BOOK_FILE_NAME = "Ruminor.dat";

// A move record as two words: first_child (bits 0-23), excluded (24), child_count (25-31);
// move (bits 0-13), weight (14-31).
struct BookNode {
    std::uint32_t link_word;
    std::uint32_t move_word;
};

constexpr std::uint32_t book_node_first_child(BookNode node) { return node.link_word & 0xFFFFFFu; }
constexpr bool book_node_excluded(BookNode node) { return ((node.link_word >> 24) & 1u) != 0; }
constexpr std::uint32_t book_node_child_count(BookNode node) { return node.link_word >> 25; }
constexpr BookMoveCode book_node_move(BookNode node) { return static_cast<BookMoveCode>(node.move_word & 0x3FFFu); }
constexpr std::uint32_t book_node_weight(BookNode node) { return node.move_word >> 14; }

// The reader's state for the whole run.
struct BookReader {
    FileStream book_file;  // none: no book
    std::int32_t book_root_count;
    BookMoveCode book_line[MAX_BOOK_LINE];  // the game's moves copied for one lookup
    std::int32_t book_line_length;
    BookNode book_nodes[MAX_BOOK_CHILDREN];  // the level reached by the last walk
    std::int32_t book_found_count;
};

// Opens BOOK_FILE_NAME in this program's own folder and reads its header (see open_book_in).
void open_book();

// Opens BOOK_FILE_NAME in `folder` (the current folder when empty) for reading and updating and
// reads its header into `book_reader`. A file that cannot be opened gets "Ruminor: cannot open
// book (0) <name>", one without a whole header or with a wrong format mark "(1)", both on
// standard output; the reader then holds no book. An earlier book is closed first.
void open_book_in(const std::string& folder);

// Reads `count` records from the book's current position into `buffer`; false unless all
// `count` records were read whole.
bool read_book_nodes(BookNode* buffer, std::int32_t count);

// Positions the book at record `index` and reads `count` records; false on any shortfall.
bool read_book_level(std::uint32_t index, BookNode* buffer, std::int32_t count);
