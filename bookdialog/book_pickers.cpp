/*
 * Runs the file and folder pickers and hands the chosen path to the caller's buffer. Each picker's
 * text lands in a local 260-byte buffer first, and copy_into moves it on only when it fits whole,
 * so the destination stays as it was unless the result is PICKED. A path that is too long is
 * reported and then gives the same NOT_PICKED as a cancel.
 */
#include "bookdialog/book_pickers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "bookdialog/failure_report.h"
#include "platform/dialog/pickers.h"

namespace {

constexpr std::size_t PICKER_PATH_SIZE = 260;
// Pairs of description and pattern, each zero-ended; the literal's own ending zero adds the empty
// text that closes the list.
constexpr char PGN_FILTER[] = "PGN file (*.pgn)\0*.pgn\0";
constexpr const char* PGN_PICKER_TITLE = "Tomecraft: Specify the Input PGN File";
constexpr const char* FOLDER_PICKER_TITLE = "Tomecraft: Select the Output Folder (for Ruminor.dat)";

// The longest path that fits both the picker's buffer and `destination`, with its ending zero.
std::size_t longest_path(std::span<char> destination)
{
    // For a 264-byte destination this gives min(260, 264) - 1 = 259. The destination must hold at
    // least one byte, or the subtraction wraps.
    return std::min(PICKER_PATH_SIZE, destination.size()) - 1;
}

// A path too long to keep is refused whole, and the person is told.
std::int32_t refuse_too_long(Window* owner, const std::string& path, std::span<char> destination)
{
    report_failure(owner, "tomecraft: cannot use " + path + ": the path is longer than " +
                              std::to_string(longest_path(destination)) + " bytes");
    return NOT_PICKED;
}

// Copies the zero-ended text in `source` when it fits `destination` whole.
std::int32_t copy_into(Window* owner, const std::array<char, PICKER_PATH_SIZE>& source, std::span<char> destination)
{
    // Bounded by the array: a buffer without an ending zero gives 260, which the next test
    // refuses.
    const std::size_t length = strnlen(source.data(), source.size());
    if (length > longest_path(destination)) {
        return refuse_too_long(owner, std::string(source.data(), length), destination);
    }
    std::memcpy(destination.data(), source.data(), length);
    destination[length] = '\0';
    return PICKED;
}

}  // namespace

std::int32_t choose_pgn_file(Window* owner, std::span<char> destination)
{
    std::array<char, PICKER_PATH_SIZE> file{};
    OpenFileName request;
    request.owner = owner;
    request.filter = PGN_FILTER;
    request.file = file.data();
    request.max_file = file.size();
    request.title = PGN_PICKER_TITLE;
    request.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    if (!get_open_file_name(request)) {
        // A non-empty too_long tells an oversized path from a plain cancel, which stays silent.
        return request.too_long.empty() ? NOT_PICKED : refuse_too_long(owner, request.too_long, destination);
    }
    return copy_into(owner, file, destination);
}

std::int32_t choose_output_folder(Window* owner, std::span<char> destination)
{
    std::array<char, PICKER_PATH_SIZE> folder{};
    BrowseInfo request;
    request.owner = owner;
    request.title = FOLDER_PICKER_TITLE;
    const std::unique_ptr<PickedItem> item = browse_for_folder(request);
    if (!item || !item->path) {
        return NOT_PICKED;
    }
    if (!get_path_from_folder_item(*item, folder.data(), folder.size())) {
        // The message takes the path from the item, because the local buffer could not receive it.
        return refuse_too_long(owner, *item->path, destination);
    }
    return copy_into(owner, folder, destination);
}
