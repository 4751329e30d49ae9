#pragma once
// The wall clock: as a count of 100-nanosecond intervals since 1601-01-01 UTC (the book's
// generator seed), as calendar seconds, and as local date and time parts (the game-log name).

#include <cstdint>

// 100 ns intervals since 1601-01-01 00:00 UTC.
std::uint64_t system_time_ticks();

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t calendar_time_seconds();

struct LocalTimeParts {
    std::int32_t year;    // four digits
    std::int32_t month;   // 1 to 12
    std::int32_t day;     // 1 to 31
    std::int32_t hour;    // 0 to 23
    std::int32_t minute;  // 0 to 59
    std::int32_t second;  // 0 to 60
};

// The local date and time now.
LocalTimeParts local_time_now();
