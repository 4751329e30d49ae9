#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view EXE_SUFFIX = ".exe";

// Bytes 1 to 32 count as blanks where the command line is trimmed; bytes from 128 up are parts
// of letters (UTF-8) and may end or begin a name.
bool is_blank_byte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

bool is_file(const std::string& name)
{
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The text the search works on: the command line from its first byte that is neither a blank nor
// a double quote, cut to the search's room and trimmed of trailing blanks. `skipped` is where it
// begins in the command line.
struct SearchText {
    std::string text;
    std::size_t skipped = 0;
};

SearchText search_text(std::string_view command)
{
    std::size_t skipped = 0;
    while (skipped < command.size() && (command[skipped] == '"' || is_blank_byte(command[skipped]))) {
        ++skipped;
    }
    std::string_view text = command.substr(skipped, COMMAND_SEARCH_TEXT_SIZE - 1);
    while (!text.empty() && is_blank_byte(text.back())) {
        text.remove_suffix(1);
    }
    return {std::string(text), skipped};
}

// The program found in the search text ending at `name_end`; its arguments are split from the
// command line as received, from `rest_begin` of the search text on, so the search's cut and
// trim never shorten them.
ResolvedCommand found_at(std::string_view command, const SearchText& search, std::size_t name_end,
                         std::size_t rest_begin)
{
    const std::string& text = search.text;
    std::error_code error;
    const fs::path program = fs::absolute(fs::path(text.substr(0, name_end)), error);
    ResolvedCommand resolved;
    resolved.program = program.string();
    resolved.folder = program.parent_path().string();
    // The closing quote of a quoted program name is no part of the arguments.
    if (rest_begin == name_end && rest_begin < text.size() && text[rest_begin] == '"') {
        ++rest_begin;
    }
    resolved.arguments = split_command_line(command.substr(std::min(command.size(), search.skipped + rest_begin)));
    return resolved;
}

// Where the program name ends when the text up to `end` names a file, or does once the closing
// double quote of a quoted name is dropped (programs here have no ".exe" to find it by).
std::optional<std::size_t> file_name_end(const std::string& text, std::size_t end)
{
    if (is_file(text.substr(0, end))) {
        return end;
    }
    if (end > 1 && text[end - 1] == '"' && is_file(text.substr(0, end - 1))) {
        return end - 1;
    }
    return std::nullopt;
}

std::optional<ResolvedCommand> search(std::string_view command)
{
    const SearchText search_in = search_text(command);
    const std::string& text = search_in.text;
    if (text.empty()) {
        return std::nullopt;
    }
    if (const std::optional<std::size_t> end = file_name_end(text, text.size())) {
        return found_at(command, search_in, *end, text.size());
    }
    for (std::size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1)) {
        if (const std::optional<std::size_t> end = file_name_end(text, blank)) {
            return found_at(command, search_in, *end, blank + 1);
        }
    }
    const std::string folded = lower(text);
    for (std::size_t exe = folded.find(EXE_SUFFIX); exe != std::string::npos; exe = folded.find(EXE_SUFFIX, exe + 1)) {
        const std::size_t end = exe + EXE_SUFFIX.size();
        if (is_file(text.substr(0, end))) {
            return found_at(command, search_in, end, end);
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) {
                words.push_back(word);
                word.clear();
                in_word = false;
            }
            ++i;
            continue;
        }
        in_word = true;
        if (c == '\\') {
            std::size_t backslashes = 0;
            while (i < text.size() && text[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word += '"';
                    ++i;
                }
            } else {
                word.append(backslashes, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                word += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        word += c;
        ++i;
    }
    if (in_word) {
        words.push_back(word);
    }
    return words;
}

ResolvedCommand resolve_command(std::string_view command)
{
    if (std::optional<ResolvedCommand> found = search(command)) {
        return *found;
    }
    ResolvedCommand resolved;
    std::vector<std::string> words = split_command_line(command);
    if (!words.empty()) {
        resolved.program = words.front();
        resolved.arguments.assign(words.begin() + 1, words.end());
    }
    return resolved;
}
