// The deltas of a new version: for each changed file, one from each of its last few
// published contents to the new one (zstd's patch-from mode on the uncompressed bytes),
// each written as an immutable object named by the two contents (DeltaObjectName) and
// kept only when it is under half the size of the file's new archive: a larger one saves
// a player too little to be worth the risk of a second fetch.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "publisher/EarlierVersions.h"

class StagedTree;

class DeltaWriter {
public:
    // `previousBase`: the published tree, whose kept releases give the old contents.
    DeltaWriter(const std::string& previousBase, std::int32_t fromVersions);

    // The deltas of the tree's `name` (the file an archive unpacks to), whose new content
    // is the build file `source` and whose new archive has `archiveSize` bytes. A delta
    // the published tree already holds is listed again, not made again. Throws
    // PublishError or CFileException when a file cannot be read.
    void Write(StagedTree& staged, const std::string& name, const std::string& source, std::uint64_t archiveSize);

    // The manifest records of the deltas kept, by their object names.
    const std::unordered_map<std::string, ManifestRecord>& Records() const noexcept { return m_records; }
    // The delta objects this run wrote, for the upload order.
    const std::vector<std::string>& NewObjects() const noexcept { return m_newObjects; }
    std::uint32_t Made() const noexcept { return static_cast<std::uint32_t>(m_records.size()); }
    std::uint64_t Bytes() const noexcept { return m_bytes; }

private:
    std::string m_previousBase;
    std::size_t m_fromVersions;
    EarlierVersions m_earlier;
    std::unordered_map<std::string, ManifestRecord> m_records;
    std::vector<std::string> m_newObjects;
    std::uint64_t m_bytes = 0;
};
