// DOS time stamps as the machine's wall clock.
#include <gtest/gtest.h>

#include "common/zip/DosDateTime.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

std::uint32_t Stamp(int year, int month, int day, int hour, int minute, int second)
{
    const std::uint32_t date = std::uint32_t((year - 1980) << 9 | month << 5 | day);
    const std::uint32_t time = std::uint32_t(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

} // namespace

TEST(DosDateTime, FieldsAndTheirRollOver)
{
    const ScopedTimeZone zone("UTC0");
    const struct {
        const char* what;
        std::uint32_t stamp;
        std::int64_t expected;
    } cases[] = {
        {"ordinary", Stamp(2021, 6, 15, 13, 45, 24), UtcSeconds(2021, 6, 15, 13, 45, 24)},
        {"first instant", Stamp(1980, 1, 1, 0, 0, 0), UtcSeconds(1980, 1, 1, 0, 0, 0)},
        {"last instant", Stamp(2107, 12, 31, 23, 59, 58), UtcSeconds(2107, 12, 31, 23, 59, 58)},
        {"leap day", Stamp(2024, 2, 29, 12, 0, 0), UtcSeconds(2024, 2, 29, 12, 0, 0)},
        // All-zero date: month 0 is the December before, day 0 the last day of the month before.
        {"zero date", 0, UtcSeconds(1979, 11, 30, 0, 0, 0)},
        {"day 31 of February", Stamp(2021, 2, 31, 0, 0, 0), UtcSeconds(2021, 3, 3, 0, 0, 0)},
        {"month 13", Stamp(2021, 13, 1, 0, 0, 0), UtcSeconds(2022, 1, 1, 0, 0, 0)},
        {"hour 31, minute 63, second 62", Stamp(2021, 6, 15, 31, 63, 62), UtcSeconds(2021, 6, 16, 8, 4, 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosDateTimeToTime(c.stamp).GetTime(), c.expected) << c.what;
}

TEST(DosDateTime, MachinesTimeZone)
{
    const struct {
        const char* zone;
        std::uint32_t stamp;
        std::int64_t expected;
    } cases[] = {
        {"KST-9", Stamp(2021, 6, 15, 13, 45, 24), UtcSeconds(2021, 6, 15, 4, 45, 24)},
        {"KST-9", 0, UtcSeconds(1979, 11, 29, 15, 0, 0)},
        {"PST8", Stamp(2021, 7, 15, 12, 0, 0), UtcSeconds(2021, 7, 15, 20, 0, 0)},
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(DosDateTimeToTime(c.stamp).GetTime(), c.expected) << c.zone << " " << std::hex << c.stamp;
    }
}

#ifndef _WIN32
// Whether daylight saving was in force is the zone's rules' to say. (Only in the host tree:
// Wine's msvcrt, after converting a winter date, keeps taking summer dates of the same zone
// as standard time, which says nothing about the reader.)
TEST(DosDateTime, DaylightSavingFollowsTheZonesRules)
{
    const ScopedTimeZone zone("PST8PDT,M3.2.0,M11.1.0");
    EXPECT_EQ(DosDateTimeToTime(Stamp(2021, 1, 15, 12, 0, 0)).GetTime(), UtcSeconds(2021, 1, 15, 20, 0, 0));
    EXPECT_EQ(DosDateTimeToTime(Stamp(2021, 7, 15, 12, 0, 0)).GetTime(), UtcSeconds(2021, 7, 15, 19, 0, 0));
}
#endif
