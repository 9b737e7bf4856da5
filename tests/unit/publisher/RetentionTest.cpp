// Which releases keep their objects when the tree is pruned: the newest K, and every one
// a player may still hold because it was current within the kept days.
#include <gtest/gtest.h>

#include "publisher/Retention.h"

namespace {

constexpr std::int64_t kDay = 86400;

struct RetentionCase {
    const char* what;
    std::vector<PublishedRelease> releases;
    std::int32_t keepVersions;
    std::int32_t keepDays;
    std::set<std::int32_t> kept;
};

TEST(Retention, KeepsTheNewestAndWhatWasCurrentLately)
{
    const std::int64_t now = 1800000000;
    const auto daysAgo = [&](int days) { return now - days * kDay; };
    const RetentionCase cases[] = {
        {"three of five, all old", {{1, daysAgo(200)}, {2, daysAgo(150)}, {3, daysAgo(100)}, {4, daysAgo(90)},
                                    {5, daysAgo(60)}}, 3, 30, {3, 4, 5}},
        // 2 stopped being current when 3 came, ten days ago: a player may hold it still.
        {"replaced within the days", {{1, daysAgo(90)}, {2, daysAgo(40)}, {3, daysAgo(10)}}, 1, 30, {2, 3}},
        {"a daily renewal", {{1, daysAgo(3)}, {2, daysAgo(2)}, {3, daysAgo(1)}, {4, daysAgo(0)}}, 1, 30,
         {1, 2, 3, 4}},
        {"no days kept", {{1, daysAgo(3)}, {2, daysAgo(2)}, {3, daysAgo(1)}}, 1, 0, {3}},
        {"the newest even when told to keep none", {{7, daysAgo(400)}}, 0, 0, {7}},
        {"order of listing does not matter", {{5, daysAgo(60)}, {1, daysAgo(200)}, {4, daysAgo(90)}}, 2, 30, {4, 5}},
        {"nothing published", {}, 3, 30, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptReleases(c.releases, c.keepVersions, c.keepDays * kDay, now), c.kept) << c.what;
}

} // namespace
