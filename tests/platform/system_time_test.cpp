// The wall clock in its three forms agrees with the standard library's clock.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <tuple>

#include "platform/system_time.h"

namespace {

// Each platform reading is taken between two readings of a standard clock and must lie between
// them or match one of them. The tests therefore need no fixed time and still pass when a second
// or a day changes during the run.
TEST(SystemTimeTest, TicksCountHundredNanosecondsFrom1601)
{
    // From 1601 to 1970 there are 369 years with 89 leap days, which is 134774 days of 86400
    // seconds.
    constexpr std::int64_t SECONDS_1601_TO_1970 = 11'644'473'600;
    const std::int64_t before = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch()).count();
    const std::uint64_t ticks = system_time_ticks();
    const std::int64_t seconds = calendar_time_seconds();
    const std::int64_t after = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch()).count();
    // Ten million ticks make a second. The division drops the fraction, as the casts to whole
    // seconds do, so the bounds are exact.
    const auto tick_seconds = static_cast<std::int64_t>(ticks / 10'000'000) - SECONDS_1601_TO_1970;
    EXPECT_GE(tick_seconds, before);
    EXPECT_LE(tick_seconds, after);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

// Compared with the date read just before and just after, so a run across midnight passes.
TEST(SystemTimeTest, LocalPartsAreTheLocalCalendarDate)
{
    const auto local_date = [] {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 11 become 2024 and 12.
        return std::tuple(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    };
    const auto before = local_date();
    const LocalTimeParts parts = local_time_now();
    const auto after = local_date();
    const auto got = std::tuple(parts.year, parts.month, parts.day);
    EXPECT_TRUE(got == before || got == after);
    EXPECT_GE(parts.hour, 0);
    EXPECT_LE(parts.hour, 23);
    EXPECT_GE(parts.minute, 0);
    EXPECT_LE(parts.minute, 59);
}

}  // namespace
