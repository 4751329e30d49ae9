#pragma once
// A private folder under /tmp for one test's files, so tests may run in parallel; removed with
// the object unless keep() was called (to look at a failing test's files).

#include <filesystem>
#include <string>

class TempFolder {
public:
    // Creates /tmp/<prefix>-XXXXXX; path() is empty when it could not be created.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Leaves the folder and its files behind.
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};
