/*
 * Finds the book compiler and starts it as a detached process. compiler_arguments builds the
 * argument list that start_compiler takes; start_compiler searches the folders from
 * compiler_folders and launches the file found. Success is an empty result, and a failure becomes
 * one line of text made by not_started.
 */
#include "bookdialog/compiler_start.h"

#include <optional>

#include "platform/detached_process.h"
#include "platform/own_path.h"
#include "platform/program_search.h"

namespace {

constexpr const char* COMPILER_NAME = "Tomepress.exe";
constexpr const char* COMPILER_NAME_WITHOUT_SUFFIX = "Tomepress";
constexpr const char* BOOK_FILE_NAME = "Ruminor.dat";

// This program's own folder comes ahead of the PATH folders; when it cannot be determined, only
// those from PATH are left.
std::vector<std::string> compiler_folders()
{
    std::vector<std::string> folders;
    if (const std::optional<std::string> own = own_folder()) {
        folders.push_back(*own);
    }
    for (std::string& folder : absolute_path_folders()) {
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::string not_started(const std::string& program, const std::string& reason)
{
    return "tomecraft: cannot start " + program + ": " + reason;
}

}  // namespace

// With 50 plies and the folder "/books" the middle items are "-50" and "-o/books/Ruminor.dat".
std::vector<std::string> compiler_arguments(std::int32_t plies, const std::string& folder,
                                            const std::string& pgn_file)
{
    // Joined with "/" whatever the folder ends in: the root gives "//Ruminor.dat".
    return {COMPILER_NAME, "-" + std::to_string(plies), "-o" + folder + "/" + BOOK_FILE_NAME, pgn_file};
}

std::optional<std::string> start_compiler(const std::vector<std::string>& arguments)
{
    const std::optional<FoundProgram> program =
        find_program_file(compiler_folders(), {COMPILER_NAME, COMPILER_NAME_WITHOUT_SUFFIX});
    if (!program) {
        return not_started(COMPILER_NAME, "not found in tomecraft's folder or on PATH");
    }
    if (!program->problem.empty()) {
        return not_started(program->path, program->problem);
    }
    // The path found is passed apart from the arguments, so their first item can stay
    // "Tomepress.exe" even when the file is "Tomepress".
    const DetachedStart start = start_detached(program->path, arguments);
    if (!start.started) {
        return not_started(program->path, start.reason);
    }
    return std::nullopt;
}
