#pragma once
// A private temporary folder for one test, removed at the end unless the test failed (then its
// path is printed and its files are kept for a look).

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/temp_folder.h"

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "kestrova-test") : folder_(prefix) {}
    ~ScratchFolder()
    {
        if (!folder_.path().empty() && ::testing::Test::HasFailure()) {
            std::cerr << "test files kept in " << folder_.path() << "\n";
            folder_.keep();
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};
