// What the publisher signed of the tree on the server: the manifest, once its signature
// verified with one of the accepted keys, and the check of a fetched file against it.
// A build without keys checks nothing: Enabled() is false and the programs behave as
// they did before the tree was signed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "common/signed/PublisherKeys.h"

class PublishedTree {
public:
    // `keyList`: the accepted keys as the build setting writes them (PublisherKeys.h).
    explicit PublishedTree(std::string_view keyList);

    // The build names at least one key: every file must be the publisher's.
    bool Enabled() const noexcept { return m_bEnabled; }

    // Reads the manifest at `manifestPath` and its signature at `signaturePath`; true
    // when the signature is one of an accepted key and the manifest is well formed.
    // Otherwise no manifest is held, and every file counts as not the publisher's.
    bool Load(const std::string& manifestPath, const std::string& signaturePath);
    // After a Load that failed: the manifest was larger than the programs read
    // (PatchManifest::kMaxBytes), which no tampering is needed for.
    bool ManifestTooLarge() const noexcept { return m_bTooLarge; }
    // The player's message for a Load that failed, about `name`, the manifest's name.
    std::string LoadFailureMessage(std::string_view name) const;
    void Forget() noexcept { m_manifest.reset(); }
    bool HoldsManifest() const noexcept { return m_manifest.has_value(); }

    // The record of `name` in the manifest held; null without one or when it lacks `name`.
    const ManifestRecord* Find(std::string_view name) const;
    // True when the file at `path` has the size and SHA-256 that the manifest lists
    // for `name`.
    bool FileMatches(std::string_view name, const std::string& path) const;

private:
    bool m_bEnabled;
    bool m_bTooLarge = false;
    std::vector<EcPublicKey> m_keys;
    std::optional<PatchManifest> m_manifest;
};

// The key list this build was made with.
const char* BuiltInPublisherKeys();
