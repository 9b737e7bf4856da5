// kvlpublish --prune: removes from the published tree every object that no kept release
// names (Retention.h), and the statements of the releases not kept. Objects are never
// needed by a release they are not named in, so the removal is done in place: a run
// stopped part-way leaves fewer unneeded objects, never a missing needed one.
#pragma once

#include <cstdint>
#include <string>

struct PruneRequest {
    std::string treeRoot;
    std::int32_t keepVersions = 0;
    std::int32_t keepDays = 0;
};

struct PruneSummary {
    std::uint32_t releasesKept = 0;
    std::uint32_t releasesRemoved = 0;
    std::uint32_t objectsKept = 0;
    std::uint32_t objectsRemoved = 0;
    std::uint64_t bytesRemoved = 0;
};

// Throws PublishError (no tree, a statement or manifest that cannot be read).
PruneSummary Prune(const PruneRequest& request);
