// The bootstrap's side of the publisher's signature: the manifest of the published tree,
// fetched before anything else, and the launcher's files checked against it before one
// takes an installed file's place. A build without keys checks nothing.
#pragma once

#include <string>

#include "common/signed/PublishedTree.h"

class CHTTPDown;
struct PatchConfig;

class PublishedSet {
public:
    explicit PublishedSet(const char* keyList);

    bool Enabled() const noexcept { return m_tree.Enabled(); }

    enum class Fetched {
        publishers,   // signed by an accepted key (or the build has no keys)
        unreachable,  // no manifest came: the set is judged by the installed manifest
        refused,      // it came but is not the publisher's: the player was told
    };
    // Fetches the manifest and its signature. Unless the result is `publishers`, nothing
    // may be installed from the server.
    Fetched Fetch(CHTTPDown& download, const PatchConfig& config);
    // True when `path` holds what the manifest lists for the information file `fileName`
    // (or the build has no keys); `tell` shows the player why when it does not.
    bool Matches(const char* fileName, const std::string& path, bool tell) const;
    // Ends the sequence's use of the fetched manifest: with `install`, it is kept beside
    // the launcher's files, where the launcher checks its skin against it; its working
    // files are gone either way. Throws CFileException when it cannot be put in place.
    void Settle(bool install) const;
    // The working files an earlier run may have left.
    static void RemoveWorkingFiles();

private:
    PublishedTree m_tree;
    bool m_bFetched = false;  // m_tree is the server's, in the working files
};
