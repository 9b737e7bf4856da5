// How the patch cycle fetches the files of the published tree: one downloader for the
// whole run, the publisher's manifest fetched with the version file, and every fetched
// information file, program and archive checked against that manifest before the cycle
// reads or unpacks it. A file that is not the publisher's goes the way of one that did
// not arrive. Windows only.
#pragma once

#include "common/signed/PublishedNames.h"

#include <cstdint>
#include <string>

#include "common/http/CHTTPDown.h"
#include "common/signed/PublishedTree.h"

class DownloadHost;
class PatchView;
struct CycleConfig;

class PublishedFetch {
public:
    enum class Fetched { stored, failed, quitting };

    // Downloads report through `view` and ask `host` whether to go on.
    PublishedFetch(DownloadHost& host, PatchView& view);

    // The tree's folder, the manifest's addresses and the keys, before the first fetch.
    void Configure(const CycleConfig& config);

    // Fetches the manifest and its signature and keeps the manifest when the signature
    // is the publisher's; otherwise it says so, and every file of the tree then counts as
    // not the publisher's. A build without keys fetches and checks nothing. False when
    // the application began quitting.
    bool FetchManifest();

    // Fetches `address` to the working file `localName` without progress. The working
    // file is deleted first, so that after a failure nothing old or partial is read as
    // this cycle's. A failure, an empty answer among them, shows `failureMessage`.
    Fetched FetchWorkingFile(const std::string& address, const std::string& localName, std::uint32_t expectedSize,
                             const char* failureMessage);
    // FetchWorkingFile, then the check that the file is the publisher's: one that is not
    // is deleted, reported, and counts as a failed fetch.
    Fetched FetchPublishedFile(const std::string& address, const std::string& localName, std::uint32_t expectedSize,
                               const char* failureMessage);

    // True when `path` is what the manifest lists for the tree's `name`, or the build has
    // no keys. Otherwise it tells the player, with what was `placed` before, and returns
    // false.
    bool AcceptPublished(const std::string& name, const std::string& path,
                         PlacedBefore placed = PlacedBefore::nothing);
    // The name of a server address in the published tree: the part below the server folder.
    std::string TreeName(const std::string& address) const;

    // The downloader and the manifest, for the download-and-apply pass.
    CHTTPDown& Download() noexcept { return m_download; }
    const PublishedTree& Tree() const noexcept { return m_published; }

private:
    PatchView& m_view;
    CHTTPDown m_download;
    PublishedTree m_published{""};
    std::string m_strTreeFolder;  // host and server folder, as every address begins
    std::string m_strUrlManifest;
    std::string m_strUrlSignature;
};
