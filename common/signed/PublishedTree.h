// What the publisher released of the tree on the server: the release statement, once it
// is the publisher's (with keys in the build: signed by one of them), the manifest it
// names, and the check of a fetched file against that manifest. A build without keys
// takes a statement as it stands and still checks every file against its manifest, which
// keeps a cache from handing the player a wrong file; without a statement on the server
// it checks nothing and the programs behave as they did before the tree had one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "common/signed/PublisherKeys.h"
#include "common/signed/ReleaseStatement.h"

// A statement as read, with the SHA-256 of its bytes (signature included).
struct AcceptedRelease {
    ReleaseStatement statement;
    Sha256Digest digest{};
};

class PublishedTree {
public:
    // `keyList`: the accepted keys as the build setting writes them (PublisherKeys.h).
    explicit PublishedTree(std::string_view keyList);

    // The build names at least one key: every file must be the publisher's.
    bool Enabled() const noexcept { return m_bEnabled; }

    enum class Read { taken, unreadable, notPublishers };
    // Reads the release statement at `path`: `unreadable` when there is none or it breaks
    // its format, `notPublishers` when keys are built in and it carries no signature of
    // one of them (a byte changed after signing included).
    Read ReadRelease(const std::string& path, AcceptedRelease& release) const;

    // Takes the manifest at `path` when its bytes are the ones `release` names and it is
    // well formed; otherwise no manifest is held.
    bool TakeManifest(const std::string& path, const ReleaseStatement& release);
    // Both of the local copies the bootstrap keeps, as above.
    bool LoadKept(const std::string& releasePath, const std::string& manifestPath);
    // After a TakeManifest that failed: the statement names a manifest larger than the
    // programs read (PatchManifest::kMaxBytes), which no tampering is needed for.
    bool ManifestTooLarge() const noexcept { return m_bTooLarge; }
    void Forget() noexcept { m_manifest.reset(); }
    bool HoldsManifest() const noexcept { return m_manifest.has_value(); }

    // The record of `name` in the manifest held; null without one or when it lacks `name`.
    const ManifestRecord* Find(std::string_view name) const;
    // True when the file at `path` has the size and SHA-256 that the manifest lists
    // for `name`.
    bool FileMatches(std::string_view name, const std::string& path) const;
    // The manifest held, or null.
    const PatchManifest* Manifest() const noexcept { return m_manifest ? &*m_manifest : nullptr; }
    // The object that delivers `name` (ObjectNames.h), or "" when no manifest held lists it.
    std::string ObjectOf(std::string_view name) const;

private:
    bool m_bEnabled;
    std::vector<EcPublicKey> m_keys;
    std::optional<PatchManifest> m_manifest;
    bool m_bTooLarge = false;
};

// The key list this build was made with.
const char* BuiltInPublisherKeys();

// The content of the small file at `path`, or nothing when it cannot be read or is
// longer than `limit`.
std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t limit);
