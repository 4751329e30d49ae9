#pragma once
// A private temporary folder for one test, removed at the end unless the test failed (then its
// path is printed and its files are kept for a look).

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "kestrova-test")
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder()
    {
        if (path_.empty()) {
            return;
        }
        if (::testing::Test::HasFailure()) {
            std::cerr << "test files kept in " << path_ << "\n";
        } else {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
