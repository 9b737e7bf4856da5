// The pace and time left that the terminal's bar shows, and the lengths of time of the
// summary: nothing shown before there is a pace to tell.
#include <gtest/gtest.h>

#include "publisher/PaceText.h"

TEST(PaceText, TellsThePaceOnceThereIsOne)
{
    constexpr std::uint64_t MB = 1024 * 1024;
    const struct {
        std::uint64_t done, total;
        double seconds;
        const char* text;
    } cases[] = {
        {0, 100 * MB, 5.0, ""},                 // nothing written yet
        {10 * MB, 100 * MB, 0.5, ""},           // too soon to tell
        {20 * MB, 100 * MB, 2.0, "10.0 MB/s, 8.0 s left"},
        {1 * MB, 1000 * MB, 1.0, "1.0 MB/s, 16 min 39 s left"},
        {100 * MB, 100 * MB, 4.0, "25.0 MB/s, 0.0 s left"},
        {1 * MB, 8000 * MB, 1.0, "1.0 MB/s, 2 h 13 min left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaceText(c.done, c.total, c.seconds), c.text) << c.done << " of " << c.total;
}
