#pragma once
// The two pickers as the dialog calls them.

#include <cstdint>
#include <span>

#include "platform/dialog/dialog_types.h"

constexpr std::int32_t PICKED = 0;
constexpr std::int32_t NOT_PICKED = -1;

// Asks for the PGN file: PICKED with its full path in `destination`, NOT_PICKED (destination
// unchanged) when the user cancelled or the path is longer than the picker's buffer (which is
// reported to the person).
std::int32_t choose_pgn_file(Window* owner, std::span<char> destination);

// Asks for the output folder: PICKED with its path in `destination`, NOT_PICKED (destination
// unchanged) when cancelled, when the folder has no file-system path or its path is too long
// (which is reported to the person).
std::int32_t choose_output_folder(Window* owner, std::span<char> destination);
