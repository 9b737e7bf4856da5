// The contents a file of the tree had in the releases published before, as the tree still
// holds them: every kept release statement ("Releases/<version>.dat") names a manifest,
// which lists each file with the SHA-256 of what its archive unpacks to and the archive's
// object. These are the old contents the deltas of a new version start from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/signed/PatchManifest.h"

struct EarlierVersion {
    Sha256Digest digest{};    // of the file's content
    std::uint64_t size = 0;
    std::string archive;      // the path of its archive's object
};

class EarlierVersions {
public:
    // Reads the releases of the published tree at `base` (which may not exist). A
    // release whose manifest object is gone (pruned) is passed over. Throws PublishError
    // for a statement or manifest that is not one.
    static EarlierVersions Read(const std::string& base);

    // Up to `count` contents of the tree's `name` (the file an archive unpacks to, as
    // "Client/data/a.pak"), newest first, each once, none equal to `current`, and only
    // those whose archive object the tree still holds.
    std::vector<EarlierVersion> Of(const std::string& name, const Sha256Digest& current, std::size_t count) const;

private:
    std::string m_base;
    std::vector<PatchManifest> m_manifests;  // newest release first
};
