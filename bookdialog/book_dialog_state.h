#pragma once
// tomecraft's global state: the two paths the dialog gathers, as zero-ended texts.

#include <array>
#include <cstddef>

constexpr std::size_t PGN_PATH_SIZE = 264;
constexpr std::size_t OUTPUT_FOLDER_SIZE = 260;

// The chosen PGN file's full path; empty at the start of the dialog.
extern std::array<char, PGN_PATH_SIZE> pgn_path;
// The chosen output folder's full path; empty at the start of the dialog.
extern std::array<char, OUTPUT_FOLDER_SIZE> output_folder;
