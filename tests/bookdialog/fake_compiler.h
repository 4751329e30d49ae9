#pragma once
// The fake book compiler as the tests place and read it: a private folder (kept when the test
// fails), the fixture copied there as "Tomepress.exe", the record it leaves, and the book it
// writes.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/interface_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

// How the fake compiler was started.
struct CompilerRecord {
    std::vector<std::string> arguments;
    std::vector<int> descriptors;
    bool own_session = false;
};

// Copies the fixture into `folder` as `name`; with `failing` it writes no book and exits with 1.
inline fs::path place_fake_compiler(const fs::path& folder, const std::string& name = "Tomepress.exe",
                                    bool failing = false)
{
    fs::create_directories(folder);
    const fs::path program = folder / name;
    fs::copy_file(FAKE_TOMEPRESS, program, fs::copy_options::overwrite_existing);
    if (failing) {
        std::ofstream(folder / "fail-mode") << "fail\n";
    }
    return program;
}

// The record the fixture in `folder` leaves, once it is there (nothing after `timeout`).
inline std::optional<CompilerRecord> wait_for_record(const fs::path& folder,
                                                     std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    const fs::path path = folder / "Tomepress.record";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CompilerRecord record;
    std::istringstream lines(read_file(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "arg") {
            record.arguments.push_back(value);
        } else if (key == "fd") {
            record.descriptors.push_back(std::stoi(value));
        } else if (key == "own-session") {
            record.own_session = value == "yes";
        }
    }
    return record;
}

// The first move stored in a one-level book: format mark, number of first moves, and the
// first record's move as from and to squares (file + 8 * rank).
struct BookSummary {
    int format_mark = -1;
    int root_count = -1;
    int from_square = -1;
    int to_square = -1;
};

inline BookSummary read_book(const fs::path& path)
{
    const std::string bytes = read_file(path);
    BookSummary summary;
    if (bytes.size() < 16) {
        return summary;
    }
    auto word = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
        }
        return value;
    };
    summary.format_mark = static_cast<unsigned char>(bytes[0]);
    summary.root_count = static_cast<signed char>(bytes[1]);
    const std::uint32_t move = word(12) & 0x3FFF;
    summary.from_square = static_cast<int>(move & 63);
    summary.to_square = static_cast<int>((move >> 6) & 63);
    return summary;
}
