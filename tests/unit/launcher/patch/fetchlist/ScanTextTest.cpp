// The status line the scan derives from a local path.
#include <string>

#include <gtest/gtest.h>

#include "launcher/patch/fetchlist/ScanStatusText.h"

namespace {

TEST(ScanStatusTextTest, ShowsAtMostTheLast30Characters)
{
    const std::string thirty = "data\\script\\abcdefghijklmn.txt";
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(ScanStatusText(thirty), "Check Files.. " + thirty);
    EXPECT_EQ(ScanStatusText("X" + thirty), "Check Files.. " + thirty);
    EXPECT_EQ(ScanStatusText("a.txt"), "Check Files.. a.txt");
}

}  // namespace
