#include "bookdialog/compiler_start.h"

#include <cstdio>
#include <optional>

#include "platform/detached_process.h"
#include "platform/own_path.h"
#include "platform/program_search.h"

namespace {

constexpr const char* COMPILER_NAME = "Tomepress.exe";
constexpr const char* COMPILER_NAME_WITHOUT_SUFFIX = "Tomepress";
constexpr const char* BOOK_FILE_NAME = "Ruminor.dat";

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

void report_not_started(const std::string& program, const std::string& reason)
{
    std::fprintf(stderr, "tomecraft: cannot start %s: %s\n", program.c_str(), reason.c_str());
}

}  // namespace

std::vector<std::string> compiler_arguments(std::int32_t plies, const std::string& folder,
                                            const std::string& pgn_file)
{
    // Joined with "/" whatever the folder ends in: the root gives "//Ruminor.dat".
    return {COMPILER_NAME, "-" + std::to_string(plies), "-o" + folder + "/" + BOOK_FILE_NAME, pgn_file};
}

void start_compiler(const std::vector<std::string>& arguments)
{
    const std::optional<std::string> program =
        find_executable(compiler_folders(), {COMPILER_NAME, COMPILER_NAME_WITHOUT_SUFFIX});
    if (!program) {
        report_not_started(COMPILER_NAME, "not found in tomecraft's folder or on PATH");
        return;
    }
    const DetachedStart start = start_detached(*program, arguments);
    if (!start.started) {
        report_not_started(*program, start.reason);
    }
}
