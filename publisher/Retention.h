// Which releases of a tree keep their objects when --prune removes the rest: the newest
// `keepVersions`, and every release that was the current one less than `keepSeconds`
// ago, so that a player who fetched its statement just before the next publish still
// finds every file it names. The newest is always kept. Portable.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

struct PublishedRelease {
    std::int32_t version = 0;
    std::int64_t published = 0;  // UTC seconds
};

inline constexpr std::int32_t kDefaultKeepVersions = 3;
inline constexpr std::int32_t kDefaultKeepDays = 30;

std::set<std::int32_t> KeptReleases(std::vector<PublishedRelease> releases, std::int32_t keepVersions,
                                    std::int64_t keepSeconds, std::int64_t now);
