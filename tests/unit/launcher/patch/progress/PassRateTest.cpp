// The transfer line from the reads of a pass: what it says at a steady rate, when the
// rate changes, when nothing arrives; and the figures' formats.
#include <gtest/gtest.h>

#include <string>

#include "launcher/patch/progress/PassRate.h"

namespace {

// Reads every 10 ms at `perSecond` bytes a second from `fromMs` to `toMs`, starting at
// `bytes`; returns the bytes reached.
std::uint64_t Feed(PassRate& rate, std::uint64_t fromMs, std::uint64_t toMs, std::uint64_t bytes,
                   std::uint64_t perSecond)
{
    for (std::uint64_t ms = fromMs + 10; ms <= toMs; ms += 10) {
        bytes += perSecond / 100;
        rate.Update(ms, bytes);
    }
    return bytes;
}

TEST(PassRate, ASteadyRateGivesSpeedBytesAndTimeLeft)
{
    PassRate rate;
    rate.Start(1000, 1024 * 1024);
    std::uint64_t bytes = Feed(rate, 1000, 3500, 0, 51200);
    // Before 3 s: no time left yet.
    EXPECT_EQ(rate.Text(), "50.0 KB/s   899 KB left");
    bytes = Feed(rate, 3500, 5000, bytes, 51200);
    EXPECT_EQ(bytes, 204800u);
    // 824 KB at 50 KB a second: 16.5 s, said as 17.
    EXPECT_EQ(rate.Text(), "50.0 KB/s   824 KB left   0:17 left");
}

TEST(PassRate, TheSpeedFollowsAChangeWithinTheWindow)
{
    PassRate rate;
    rate.Start(0, 100 * 1024 * 1024);
    std::uint64_t bytes = Feed(rate, 0, 10000, 0, 1024 * 1024);
    EXPECT_EQ(rate.Text().substr(0, 12), "1.00 MB/s   ");
    bytes = Feed(rate, 10000, 16000, bytes, 102400);
    EXPECT_EQ(rate.Text().substr(0, 12), "100 KB/s   8");
}

TEST(PassRate, NothingArrivingLeavesNothingKnown)
{
    PassRate rate;
    rate.Start(0, 1000000);
    const std::uint64_t bytes = Feed(rate, 0, 4000, 0, 100000);
    EXPECT_FALSE(rate.Text().empty());
    Feed(rate, 4000, 10000, bytes, 0);
    EXPECT_EQ(rate.Text(), "");
    // The first second of a pass says nothing either.
    rate.Start(20000, 1000000);
    Feed(rate, 20000, 20900, 0, 100000);
    EXPECT_EQ(rate.Text(), "");
}

struct Formatted {
    std::uint64_t value;
    const char* bytes;
    const char* duration;
};

class Formats : public ::testing::TestWithParam<Formatted> {};

TEST_P(Formats, ThreeFiguresAndClockTime)
{
    EXPECT_EQ(FormatBytes(GetParam().value), GetParam().bytes);
    EXPECT_EQ(FormatDuration(GetParam().value), GetParam().duration);
}

INSTANTIATE_TEST_SUITE_P(Values, Formats, ::testing::Values(
    Formatted{0, "0 B", "0:00"},
    Formatted{59, "59 B", "0:59"},
    Formatted{1023, "1023 B", "17:03"},
    Formatted{1024, "1.00 KB", "17:04"},
    Formatted{1048575, "1.00 MB", "291:16:15"},
    Formatted{3600, "3.52 KB", "1:00:00"},
    Formatted{1536000, "1.46 MB", "426:40:00"},
    Formatted{3000000000ull, "2.79 GB", "833333:20:00"}));

}  // namespace
