#pragma once
// Finding a program file to start: in given folders, under given names, without ever looking in
// the current folder.

#include <optional>
#include <string>
#include <vector>

// The absolute folders of PATH, in order; empty and relative entries (which would mean the
// current folder) are left out.
std::vector<std::string> absolute_path_folders();

// The first executable regular file `folder`/`name`, trying every name in a folder before the
// next folder; relative folders are skipped.
std::optional<std::string> find_executable(const std::vector<std::string>& folders,
                                           const std::vector<std::string>& names);
