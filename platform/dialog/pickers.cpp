/*
 * Turns file and folder requests into a PickerQuestion and puts it to the installed answerer, or
 * to GTK when none is set. The file picker checks the answer and copies its path to the caller's
 * buffer at once. The folder picker returns the item, whose path get_path_from_folder_item copies
 * later. Both share one answerer for the whole process.
 */
#include "platform/dialog/pickers.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

PickerAnswerer& current_answerer()
{
    static PickerAnswerer answerer;
    return answerer;
}

std::optional<PickedItem> ask(const PickerQuestion& question)
{
    const PickerAnswerer& answerer = current_answerer();
    return answerer ? answerer(question) : ask_with_gtk(question);
}

// The pairs of a zero-separated filter list.
std::vector<std::pair<std::string, std::string>> filter_pairs(const char* filter)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    while (filter != nullptr && *filter != '\0') {
        std::string name = filter;
        // Steps over the text and its zero: "Games\0*.pgn\0\0" yields the pair ("Games", "*.pgn")
        // and stops at the second zero.
        filter += name.size() + 1;
        // A name with no pattern after it ends the list and is dropped.
        if (*filter == '\0') {
            break;
        }
        std::string pattern = filter;
        filter += pattern.size() + 1;
        pairs.emplace_back(std::move(name), std::move(pattern));
    }
    return pairs;
}

// Copies `text` and its terminating zero when they fit.
bool copy_whole(const std::string& text, char* buffer, std::size_t capacity)
{
    // The terminating zero counts: a path of 10 bytes needs a capacity of 11.
    if (buffer == nullptr || text.size() + 1 > capacity) {
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool is_existing_file(const std::string& path)
{
    // With an error code the test does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool get_open_file_name(OpenFileName& request)
{
    PickerQuestion question;
    question.kind = PickerKind::open_file;
    question.owner = request.owner;
    question.title = request.title != nullptr ? request.title : "";
    question.filters = filter_pairs(request.filter);
    question.must_exist = (request.flags & OFN_FILEMUSTEXIST) != 0;
    for (;;) {
        const std::optional<PickedItem> answer = ask(question);
        if (!answer || !answer->path) {
            return false;
        }
        // ask_with_gtk applies this rule itself; repeating it here holds a replaced answerer to it
        // as well.
        if (question.must_exist && !is_existing_file(*answer->path)) {
            continue;
        }
        if (!copy_whole(*answer->path, request.file, request.max_file)) {
            request.too_long = *answer->path;
            return false;
        }
        return true;
    }
}

std::unique_ptr<PickedItem> browse_for_folder(const BrowseInfo& request)
{
    PickerQuestion question;
    question.kind = PickerKind::folder;
    question.owner = request.owner;
    question.title = request.title != nullptr ? request.title : "";
    std::optional<PickedItem> answer = ask(question);
    if (!answer) {
        return nullptr;
    }
    return std::make_unique<PickedItem>(std::move(*answer));
}

bool get_path_from_folder_item(const PickedItem& item, char* buffer, std::size_t capacity)
{
    return item.path.has_value() && copy_whole(*item.path, buffer, capacity);
}

void set_picker_answerer(PickerAnswerer answerer)
{
    current_answerer() = std::move(answerer);
}
