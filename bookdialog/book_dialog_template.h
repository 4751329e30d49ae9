#pragma once
// The book-creation dialog's template, held in the program's memory, and its control identifiers.

#include <cstdint>
#include <span>

constexpr std::int32_t SELECT_PGN_BUTTON_ID = 1001;
constexpr std::int32_t SELECT_FOLDER_BUTTON_ID = 1002;
constexpr std::int32_t PGN_PATH_LABEL_ID = 1003;
constexpr std::int32_t OUTPUT_FOLDER_LABEL_ID = 1004;
constexpr std::int32_t PLY_LIMIT_LIST_ID = 1005;
constexpr std::int32_t CREATE_BUTTON_ID = 1;  // IDOK
constexpr std::int32_t CANCEL_BUTTON_ID = 2;  // IDCANCEL

// The template's bytes: the dialog header and its seven items, each item aligned to 4 bytes.
std::span<const std::uint8_t> book_dialog_template();
