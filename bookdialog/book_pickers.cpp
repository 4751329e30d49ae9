#include "bookdialog/book_pickers.h"

#include <array>
#include <cstring>
#include <memory>

#include "platform/dialog/pickers.h"

namespace {

constexpr std::size_t PICKER_PATH_SIZE = 260;
constexpr char PGN_FILTER[] = "PGN file (*.pgn)\0*.pgn\0";
constexpr const char* PGN_PICKER_TITLE = "Tomecraft: Specify the Input PGN File";
constexpr const char* FOLDER_PICKER_TITLE = "Tomecraft: Select the Output Folder (for Ruminor.dat)";

// Copies the zero-ended text in `source` when it fits `destination` whole.
std::int32_t copy_into(const std::array<char, PICKER_PATH_SIZE>& source, std::span<char> destination)
{
    const std::size_t length = strnlen(source.data(), source.size());
    if (length + 1 > destination.size()) {
        return NOT_PICKED;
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
        return NOT_PICKED;
    }
    return copy_into(file, destination);
}

std::int32_t choose_output_folder(Window* owner, std::span<char> destination)
{
    std::array<char, PICKER_PATH_SIZE> folder{};
    BrowseInfo request;
    request.owner = owner;
    request.title = FOLDER_PICKER_TITLE;
    const std::unique_ptr<PickedItem> item = browse_for_folder(request);
    if (!item || !get_path_from_folder_item(*item, folder.data(), folder.size())) {
        return NOT_PICKED;
    }
    return copy_into(folder, destination);
}
