// How a publishing run reports while it works: the engine computes, a view shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "publisher/DeliveryPlan.h"

struct PublishSummary {
    std::string folder;                 // the tree written, as the command line named it
    std::int32_t version = 0;
    std::int32_t previousVersion = 0;   // 0 when there was no published tree
    std::uint32_t changed = 0;          // files whose content changed
    std::uint32_t added = 0;
    std::uint32_t removed = 0;
    std::uint32_t unchanged = 0;
    std::uint64_t bytesOneVersionBehind = 0;  // archives a player of the previous version fetches
    std::uint64_t bytesNewPlayer = 0;         // every archive
    std::uint32_t deltas = 0;                 // deltas listed for the changed files
    std::uint64_t deltaBytes = 0;
    std::vector<std::string> warnings;        // what the engineer should know of the published tree
    DeliveryPlan delivery;                    // what to upload, in order, and purge
};

class PublishView {
public:
    virtual ~PublishView() = default;
    // A new stage of the run begins ("Reading the build folder", ...).
    virtual void Stage(const std::string& what) = 0;
    // The archives to write: how many, and the bytes of the files they hold.
    virtual void ArchivesPlanned(std::uint32_t files, std::uint64_t bytes) = 0;
    // Called as the archives are written, with the totals so far; often, so a view
    // decides itself how often it shows anything.
    virtual void ArchiveProgress(std::uint32_t filesDone, std::uint64_t bytesDone) = 0;
    // Asked often until the new tree goes in place: false stops the run there, and the
    // published tree stays as it was.
    virtual bool GoOn() { return true; }
};
