// The bootstrap's side of the published release: the release statement, fetched fresh
// before anything else and judged against what this folder accepted before, the manifest
// it names, and the launcher's files fetched as the objects that manifest names and
// checked against it before one takes an installed file's place. A build without keys
// takes a statement as it stands; on a tree without one it fetches and checks as before.
#pragma once

#include <string>

#include "common/http/CHTTPDown.h"
#include "common/signed/PublishedTree.h"

struct PatchConfig;

class PublishedSet {
public:
    explicit PublishedSet(const char* keyList);

    bool Enabled() const noexcept { return m_tree.Enabled(); }

    enum class Fetched {
        publishers,   // signed by an accepted key (or the build has no keys)
        unreachable,  // no statement came: the set is judged by the installed manifest
        refused,      // it came but is not the publisher's: the player was told
        withheld,     // older than this folder's, or expired: the installed set is judged by
                      // the installed manifest, and the player is told when it cannot start
    };
    // Fetches the statement and the manifest it names. Unless the result is
    // `publishers`, nothing may be installed from the server.
    Fetched Fetch(CHTTPDown& download, const PatchConfig& config);
    // Why a `withheld` statement was not used, for the player when no launcher starts.
    const std::string& WithheldReason() const noexcept { return m_strWithheld; }

    // Fetches the information file `fileName` (its fixed address `address`) into `path`:
    // as its object when a manifest is held, from a cache and then once more from the
    // server itself when the first did not match. `stored` when something arrived
    // (without keys: when it is the file named).
    CHTTPDown::Result Download(CHTTPDown& download, const char* fileName, const std::string& address,
                               const std::string& path) const;
    // True when `path` holds what the manifest lists for the information file `fileName`
    // (or the build has no keys); `tell` shows the player why when it does not.
    bool Matches(const char* fileName, const std::string& path, bool tell) const;
    // Ends the sequence's use of the fetched statement and manifest: with `install`, both
    // are kept beside the launcher's files, where the launcher checks its skin against
    // them; their working files are gone either way. Throws CFileException when they
    // cannot be put in place.
    void Settle(bool install) const;
    // The working files an earlier run may have left.
    static void RemoveWorkingFiles();

private:
    // Takes the manifest `release` names, from its object; false when none matched.
    bool FetchManifest(CHTTPDown& download, const PatchConfig& config, const ReleaseStatement& release);

    PublishedTree m_tree;
    bool m_bFetched = false;  // m_tree is the server's, in the working files
    std::string m_strBase;    // host and server folder, in front of an object's name
    std::string m_strWithheld;
};
