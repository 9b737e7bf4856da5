// File times (100 ns ticks since 1601) to and from CTime: exact seconds, and 0 for
// what a calendar time cannot stand for.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/system/FileTime.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::uint64_t kUnixEpoch = 116444736000000000;  // 1970-01-01 as a file time

TEST(FileTimeTest, FileTimeToCTime)
{
    struct Case {
        std::uint64_t ticks;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {kUnixEpoch, 0},
        {kUnixEpoch + kTicksPerSecond, 1},
        {kUnixEpoch + kTicksPerSecond - 1, 0},                         // fractions are dropped
        {kUnixEpoch + 4102444800 * kTicksPerSecond + 9999999, 4102444800},  // 2100, after 32-bit time_t
        {0, 0},                                                         // never set
        {kUnixEpoch - 1, 0},                                            // before 1970
        {0x8000000000000000ull, 0},                                     // not a valid file time
        {0x7FFFFFFFFFFFFFFFull, static_cast<std::int64_t>((0x7FFFFFFFFFFFFFFFull - kUnixEpoch) / kTicksPerSecond)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTimeFromFileTime(c.ticks).GetTime(), c.seconds) << c.ticks;
}

TEST(FileTimeTest, CTimeToFileTime)
{
    EXPECT_EQ(FileTimeFromCTime(CTime(0)), kUnixEpoch);
    EXPECT_EQ(FileTimeFromCTime(CTime(2147483648)), kUnixEpoch + 2147483648 * kTicksPerSecond);
    EXPECT_EQ(FileTimeFromCTime(CTime(-11644473600)), 0u) << "1601-01-01";
    EXPECT_FALSE(FileTimeFromCTime(CTime(-11644473601)).has_value()) << "before 1601";
    EXPECT_FALSE(FileTimeFromCTime(CTime(INT64_MAX)).has_value());
    EXPECT_FALSE(FileTimeFromCTime(CTime(INT64_MIN)).has_value());
    for (std::int64_t seconds : {std::int64_t{1}, std::int64_t{1700000000}, std::int64_t{253402300799}})
        EXPECT_EQ(CTimeFromFileTime(*FileTimeFromCTime(CTime(seconds))).GetTime(), seconds);
}

} // namespace
