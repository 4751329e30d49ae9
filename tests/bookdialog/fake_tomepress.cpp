// A stand-in for the book compiler Tomepress. It writes a one-move book, the first move e2e4, at
// the path of its "-o" argument, and then what it was started with into "Tomepress.record" in
// its own folder (its arguments, its open descriptors, whether it leads a session of its own).
// With a file "fail-mode" in its folder it writes no book and exits with 1.

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/own_path.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t BOOK_FORMAT_MARK = 11;
constexpr std::uint32_t SQUARE_E2 = 4 + 8 * 1;
constexpr std::uint32_t SQUARE_E4 = 4 + 8 * 3;
constexpr std::uint32_t MOVE_E2E4 = SQUARE_E2 + 64 * SQUARE_E4;
constexpr std::uint32_t WEIGHT_SHIFT = 14;

std::vector<int> open_descriptors()
{
    std::vector<int> descriptors;
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr) {
        return descriptors;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && std::stoi(name) != dirfd(listing)) {
            descriptors.push_back(std::stoi(name));
        }
    }
    closedir(listing);
    return descriptors;
}

void put_word(std::ofstream& out, std::uint32_t word)
{
    const std::array<char, 4> bytes{static_cast<char>(word & 0xFF), static_cast<char>((word >> 8) & 0xFF),
                                    static_cast<char>((word >> 16) & 0xFF), static_cast<char>(word >> 24)};
    out.write(bytes.data(), bytes.size());
}

// Header (format mark, one first move), then one record: no children, e2e4 with weight 1.
bool write_book(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    const std::array<char, 8> header{static_cast<char>(BOOK_FORMAT_MARK), 1, 0, 0, 0, 0, 0, 0};
    out.write(header.data(), header.size());
    put_word(out, 0);
    put_word(out, MOVE_E2E4 | (1U << WEIGHT_SHIFT));
    return static_cast<bool>(out);
}

// The book's path from the "-o" argument; empty when there is none.
std::string book_path(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-o", 0) == 0) {
            return argument.substr(2);
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> descriptors = open_descriptors();
    const bool own_session = getsid(0) == getpid();
    const std::optional<std::string> folder = own_folder();
    if (!folder) {
        return 2;
    }
    int status = 1;
    if (!fs::exists(fs::path(*folder) / "fail-mode")) {
        const std::string book = book_path(argc, argv);
        status = !book.empty() && write_book(book) ? 0 : 1;
    }
    // The record comes last and is renamed when whole: once a reader sees it, this run has
    // written everything it will write.
    const fs::path record = fs::path(*folder) / "Tomepress.record";
    {
        std::ofstream out(record.string() + ".part");
        for (int i = 0; i < argc; ++i) {
            out << "arg " << argv[i] << "\n";
        }
        for (const int descriptor : descriptors) {
            out << "fd " << descriptor << "\n";
        }
        out << "own-session " << (own_session ? "yes" : "no") << "\n";
    }
    fs::rename(record.string() + ".part", record);
    return status;
}
