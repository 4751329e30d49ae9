#pragma once
// The game log: one line of coordinate moves per game, "e2e4 e7e5 " ending in CR LF.

#include <cstdint>
#include <string>

#include "adapter/book_move_code.h"
#include "adapter/file_stream.h"

// The parts of a local time the log's name is built from.
struct LogTime {
    std::int32_t year;
    std::int32_t month;  // 1 to 12
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
};

// "folivant-YYYY-MM-DD-hh-mm-ss.log" for the time given.
std::string game_log_name(const LogTime& time);

// Creates (or empties) the log of that name in the current folder; none when it cannot.
FileStream open_game_log(const LogTime& time);

// Appends the line of one game: each move's four characters and a blank, then CR LF. Does
// nothing when the stream is none.
void write_game_log(std::FILE* stream, const BookMoveCode* moves, std::int32_t count);
