#pragma once
// Starting the book compiler Tomepress with the ply limit, the output folder and the PGN file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The compiler's arguments, one per item: its name, "-<plies>", "-o<folder>/Ruminor.dat" and the
// PGN path, the paths as they are (a blank or a quote stays part of its path).
std::vector<std::string> compiler_arguments(std::int32_t plies, const std::string& folder,
                                            const std::string& pgn_file);

// Starts the compiler found as "Tomepress.exe" or "Tomepress" in this program's folder or on
// PATH (never in the current folder), without waiting for it. Nothing when it started; when it
// cannot be started, the line that says so, naming the file found (if any) and the reason.
std::optional<std::string> start_compiler(const std::vector<std::string>& arguments);
