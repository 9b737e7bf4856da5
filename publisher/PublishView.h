// How a publishing run reports while it works: the engine computes, a view shows.
#pragma once

#include <cstdint>
#include <string>

struct PublishSummary {
    std::int32_t version = 0;
    std::int32_t previousVersion = 0;   // 0 when there was no published tree
    std::uint32_t changed = 0;          // files whose content changed
    std::uint32_t added = 0;
    std::uint32_t removed = 0;
    std::uint32_t unchanged = 0;
    std::uint64_t bytesOneVersionBehind = 0;  // archives a player of the previous version fetches
    std::uint64_t bytesNewPlayer = 0;         // every archive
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
};
