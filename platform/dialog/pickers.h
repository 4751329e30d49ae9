#pragma once
// The file picker and the folder picker. The layer keeps the rules (the file must exist, the path
// must fit the caller's buffer, a folder needs a file-system path); who answers is replaceable:
// GTK's own dialogs by default, a stand-in in tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog/dialog_types.h"

constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
constexpr std::uint32_t OFN_EXPLORER = 0x00080000;

// What the file picker is asked.
struct OpenFileName {
    Window* owner = nullptr;
    // Pairs of a shown name and its pattern ("*.pgn"), each ended by a zero, the list by a second zero.
    const char* filter = nullptr;
    char* file = nullptr;        // receives the chosen path, ended by a zero
    std::size_t max_file = 0;    // bytes at `file`
    const char* title = nullptr;
    std::uint32_t flags = 0;
    std::string too_long;        // set when the chosen path did not fit `max_file`: that path
};

// Shows the file picker. True when a file was chosen and its path, with its terminating zero,
// fits `max_file` bytes: then it is in `file`. False when cancelled or the path does not fit (it
// is never cut, and is left in `too_long`); `file` is then unchanged. With OFN_FILEMUSTEXIST a name of a missing file is not
// an answer: the picker asks again.
bool get_open_file_name(OpenFileName& request);

// What the folder picker is asked.
struct BrowseInfo {
    Window* owner = nullptr;
    const char* title = nullptr;
};

// A chosen file or folder; a folder may have no file-system path (a virtual folder).
struct PickedItem {
    std::optional<std::string> path;
};

// Shows the folder picker; nothing when cancelled.
std::unique_ptr<PickedItem> browse_for_folder(const BrowseInfo& request);

// Copies the folder's path with its terminating zero into `buffer` of `capacity` bytes. False,
// with the buffer unchanged, when the folder has no file-system path or the path does not fit.
bool get_path_from_folder_item(const PickedItem& item, char* buffer, std::size_t capacity);

// The question a picker puts to whoever answers it.
enum class PickerKind { open_file, folder };
struct PickerQuestion {
    PickerKind kind = PickerKind::open_file;
    const Window* owner = nullptr;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // open_file: shown name and pattern
    bool must_exist = false;  // open_file: only the name of an existing file is an answer
};

// An answer: nothing when cancelled; a chosen item (a path, or no path for a virtual folder).
using PickerAnswerer = std::function<std::optional<PickedItem>(const PickerQuestion&)>;

// Replaces who answers the pickers; an empty answerer restores GTK's dialogs.
void set_picker_answerer(PickerAnswerer answerer);

// True for the path of an existing file (what OFN_FILEMUSTEXIST accepts).
bool is_existing_file(const std::string& path);

// GTK's own dialogs as the answerer (gtk_pickers.cpp; the display must be open).
std::optional<PickedItem> ask_with_gtk(const PickerQuestion& question);
