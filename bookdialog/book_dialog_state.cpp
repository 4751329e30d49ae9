/*
 * Defines the dialog's two path buffers, zero-filled so both start as empty texts.
 */
#include "bookdialog/book_dialog_state.h"

std::array<char, PGN_PATH_SIZE> pgn_path{};
std::array<char, OUTPUT_FOLDER_SIZE> output_folder{};
