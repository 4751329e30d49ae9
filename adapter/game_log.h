#pragma once
// The game log: one line of coordinate moves per game, "e2e4 e7e5 " ending in CR LF.

#include <cstdint>
#include <string>

#include "adapter/book_move_code.h"
#include "adapter/file_stream.h"
#include "platform/system_time.h"

// "folivant-YYYY-MM-DD-hh-mm-ss.log" for the time given.
std::string game_log_name(const LocalTimeParts& time);

// Opens the log of that name in the current folder for appending, creating it when missing;
// none when it cannot.
FileStream open_game_log(const LocalTimeParts& time);

// Appends the line of one game: each move's four characters and a blank, then CR LF. Does
// nothing when the stream is none.
void write_game_log(std::FILE* stream, const BookMoveCode* moves, std::int32_t count);
