/*
 * Sorts the releases newest first and keeps each one that passes any of three tests.
 */
#include "publisher/Retention.h"

#include <algorithm>

std::set<std::int32_t> KeptReleases(std::vector<PublishedRelease> releases, std::int32_t keepVersions,
                                    std::int64_t keepSeconds, std::int64_t now)
{
    std::sort(releases.begin(), releases.end(),
              [](const PublishedRelease& a, const PublishedRelease& b) { return a.version > b.version; });
    std::set<std::int32_t> kept;
    for (std::size_t i = 0; i < releases.size(); ++i) {
        // A release stopped being current when the next one was published.
        const bool newest = i == 0;
        // With 30 days to keep, version 8 published 90 days ago stays if version 9 came 10 days
        // ago: it was current until then.
        const bool recent = !newest && now - releases[i - 1].published < keepSeconds;
        if (newest || static_cast<std::int64_t>(i) < keepVersions || recent)
            kept.insert(releases[i].version);
    }
    return kept;
}
