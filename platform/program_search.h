#pragma once
// Finding a program file to start: in given folders, under given names, without ever looking in
// the current folder.

#include <optional>
#include <string>
#include <vector>

// The absolute folders of PATH, in order; empty and relative entries (which would mean the
// current folder) are left out.
std::vector<std::string> absolute_path_folders();

// A program file the search found.
struct FoundProgram {
    std::string path;
    std::string problem;  // empty when it can be run; otherwise why not, as the system words it
};

// The first executable regular file `folder`/`name`, trying every name in a folder before the
// next folder; relative folders are skipped. When there is none, the first regular file by one
// of the names that cannot be run, with the reason; nothing when no such file exists at all.
std::optional<FoundProgram> find_program_file(const std::vector<std::string>& folders,
                                              const std::vector<std::string>& names);
