/*
 * Takes one reading of the realtime clock per call and converts it to ticks, seconds or local
 * calendar parts.
 */
#include "platform/system_time.h"

#include <time.h>

namespace {

constexpr std::uint64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::uint64_t NANOSECONDS_PER_TICK = 100;
constexpr std::uint64_t SECONDS_1601_TO_1970 = 11'644'473'600;

timespec realtime_now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace

std::uint64_t system_time_ticks()
{
    const timespec now = realtime_now();
    // The epoch shift comes before the scaling: 1.5 s after 1970 gives 11644473601 * 10000000 +
    // 5000000 = 116444736015000000.
    return (static_cast<std::uint64_t>(now.tv_sec) + SECONDS_1601_TO_1970) * TICKS_PER_SECOND +
           static_cast<std::uint64_t>(now.tv_nsec) / NANOSECONDS_PER_TICK;
}

std::int64_t calendar_time_seconds() { return static_cast<std::int64_t>(realtime_now().tv_sec); }

LocalTimeParts local_time_now()
{
    const time_t seconds = realtime_now().tv_sec;
    tm parts{};
    localtime_r(&seconds, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return LocalTimeParts{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}
