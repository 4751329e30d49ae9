/*
 * Opens the opening book, checks its header and turns raw file records into host-order words. A
 * successful open must come first: until then both read functions return false. A level read seeks
 * to its record, then shares the sequential reader, which goes on from wherever the stream stands.
 */
#include "adapter/book_file.h"

#include <cstdio>
#include <string>

#include "adapter/adapter_state.h"
#include "adapter/interface_output.h"
#include "platform/own_path.h"

namespace {

constexpr int CANNOT_OPEN = 0;
constexpr int NO_BOOK_HEADER = 1;

std::uint32_t little_endian_word(const unsigned char* bytes)
{
    // Widening before the shift keeps a top byte of 128 or more out of an int's sign bit; bytes 1,
    // 2, 0, 0 give 513.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void report_no_book(int reason, const std::string& name)
{
    const std::string message = "Ruminor: cannot open book (" + std::to_string(reason) + ") " + name + "\n";
    write_to_interface(message);
}

}  // namespace

void open_book() { open_book_in(own_folder().value_or("")); }

void open_book_in(const std::string& folder)
{
    book_reader.book_file.reset();
    book_reader.book_root_count = 0;
    const bool needs_separator = !folder.empty() && folder.back() != '/';
    const std::string name = folder + (needs_separator ? "/" : "") + BOOK_FILE_NAME;
    // Opened for updating as well, though never written: a book we may not write is refused.
    FileStream file(std::fopen(name.c_str(), "r+b"));
    if (!file) {
        report_no_book(CANNOT_OPEN, name);
        return;
    }
    unsigned char header[BOOK_RECORD_SIZE];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header || header[0] != BOOK_FORMAT_MARK) {
        report_no_book(NO_BOOK_HEADER, name);
        return;
    }
    // The count is signed, so a header byte of 200 becomes -56, which choose_book_move takes as no
    // book.
    book_reader.book_root_count = static_cast<std::int8_t>(header[1]);
    book_reader.book_file = std::move(file);
}

bool read_book_nodes(BookNode* buffer, std::int32_t count)
{
    unsigned char bytes[MAX_BOOK_CHILDREN * BOOK_RECORD_SIZE];
    // The upper bound keeps the read within `bytes`, 64 records of 8.
    if (!book_reader.book_file || count < 0 || count > MAX_BOOK_CHILDREN) {
        return false;
    }
    const auto wanted = static_cast<std::size_t>(count);
    // Whole records are counted, so a cut-off last one fails the call before `buffer` is touched;
    // a count of 0 succeeds.
    if (std::fread(bytes, BOOK_RECORD_SIZE, wanted, book_reader.book_file.get()) != wanted) {
        return false;
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        buffer[i] = BookNode{little_endian_word(bytes + i * BOOK_RECORD_SIZE),
                             little_endian_word(bytes + i * BOOK_RECORD_SIZE + 4)};
    }
    return true;
}

bool read_book_level(std::uint32_t index, BookNode* buffer, std::int32_t count)
{
    if (!book_reader.book_file) {
        return false;
    }
    // A 24-bit index times 8 stays below 2^27, within even a 32-bit long.
    const long offset = static_cast<long>(index) * static_cast<long>(BOOK_RECORD_SIZE);
    return std::fseek(book_reader.book_file.get(), offset, SEEK_SET) == 0 && read_book_nodes(buffer, count);
}
