// The publisher's manifest of a published tree, "Patchinfo/Manifest.dat": every file the
// programs fetch, by its name below the server folder, with its size and SHA-256. Besides
// the information files and the launcher's own files it lists every archive
// ("Client/data/a.txt.zip") and, under the archive's name without ".zip", the file the
// archive unpacks to. Its signature lies beside it in "Patchinfo/Manifest.sig".
//
// Text, one record a line, "\n" or "\r\n" line ends:
//   KVL-MANIFEST 1
//   <64 hex digits> <size in decimal> <name>
// A name is the rest of its line: not empty, no control character, each name once.
// Portable; it trusts nothing of the text, which comes from the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/signed/Sha256Digest.h"

struct ManifestRecord {
    Sha256Digest digest{};
    std::uint64_t size = 0;
};

class PatchManifest {
public:
    static constexpr std::string_view kHeader = "KVL-MANIFEST 1";
    // The most the programs read of a manifest: one line per published file stays far
    // below it even for a large game, and the publisher writes none above it.
    static constexpr std::uint64_t kMaxBytes = 64u << 20;

    // The manifest `text` holds, or nothing when any line breaks the format above.
    static std::optional<PatchManifest> Parse(std::string_view text);

    // The record of `name`, or null when the manifest does not list it.
    const ManifestRecord* Find(std::string_view name) const;
    std::size_t Size() const noexcept { return m_records.size(); }
    // Every record by its name, in no particular order.
    const std::unordered_map<std::string, ManifestRecord>& Records() const noexcept { return m_records; }

    // One record's line, as Parse reads it (for the publisher).
    static std::string Line(const ManifestRecord& record, std::string_view name);

private:
    std::unordered_map<std::string, ManifestRecord> m_records;
};
