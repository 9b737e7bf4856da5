// How the patch cycle fetches the files of the published tree: one downloader for the
// whole run, the release statement fetched fresh with the version file and judged against
// what this folder accepted before, the manifest it names, and every information file,
// program and archive of the cycle taken from that one manifest as the hash-named object
// it names (which any cache may deliver) and checked against it before the cycle reads or
// unpacks it. A file that is not the one named goes the way of one that did not arrive. A
// tree without a statement, in a build without keys, is read at its fixed addresses as
// before. Windows only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/http/CHTTPDown.h"
#include "common/signed/PublishedNames.h"
#include "common/signed/PublishedTree.h"
#include "common/signed/ReleaseFloor.h"

class DownloadHost;
class PatchView;
class ResumeJournal;
struct CycleConfig;

class PublishedFetch {
public:
    enum class Fetched { stored, failed, quitting };

    // Downloads report through `view` and ask `host` whether to go on.
    PublishedFetch(DownloadHost& host, PatchView& view);

    // The tree's folder, the statement's address and the keys, before the first fetch.
    void Configure(const CycleConfig& config);

    // How the statement of this cycle was taken. With keys, one that is not the
    // publisher's is told and `usable` returned: every file of the tree then counts as
    // not the publisher's. The others but `usable` and `quitting` end the cycle; the
    // player has been told why.
    enum class Release {
        usable,
        older,            // below what this folder accepted, or the same version with other bytes
        expired,          // past its expiry; the installed game is not whole
        expiredPlayable,  // past its expiry; the folder holds the version it accepted last, whole
        noManifest,       // the manifest it names could not be had
        quitting,
    };
    Release FetchRelease();

    // Fetches `address` to the working file `localName` without progress. The working
    // file is deleted first, so that after a failure nothing old or partial is read as
    // this cycle's. A failure, an empty answer among them, shows `failureMessage`.
    Fetched FetchWorkingFile(const std::string& address, const std::string& localName, std::uint32_t expectedSize,
                             const char* failureMessage);
    // FetchWorkingFile, then the check that the file is the publisher's: one that is not
    // is deleted, reported, and counts as a failed fetch. From its object when a manifest
    // is held.
    Fetched FetchPublishedFile(const std::string& address, const std::string& localName, std::uint32_t expectedSize,
                               const char* failureMessage);

    // How the fetch of one file of the tree ended: `missing` when the server has no file
    // at its object's address, `mismatched` when what came is not what the manifest names
    // (also when it names nothing for it), `refused` when no file of the tree may be used
    // (the player has been told why), `empty` when an answer without a manifest had
    // nothing in it.
    enum class Delivered { stored, empty, failed, missing, mismatched, refused, quitting };
    // The object of the tree's `name` into `localPath`: first from whichever cache
    // answers, then once more from the server itself when that was not the file named.
    // With a `journal`, a working file that a later attempt may continue (CHTTPDown's
    // resumable form), with progress; without, `target` without progress.
    Delivered FetchObject(const std::string& name, const std::string& localPath, std::uint32_t expectedSize,
                          ResumeJournal* journal, CHTTPDown::Target target = CHTTPDown::Target::replaced);
    // The same with the downloader `down` (one of several in flight).
    Delivered FetchObject(CHTTPDown& down, const std::string& name, const std::string& localPath,
                          std::uint32_t expectedSize, ResumeJournal* journal,
                          CHTTPDown::Target target = CHTTPDown::Target::replaced);
    // Tells the player why the tree's `name` could not be had, with what was `placed`
    // before.
    void TellUndelivered(Delivered delivered, const std::string& name, const char* failureMessage,
                         PlacedBefore placed = PlacedBefore::nothing);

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
    // Takes the manifest the statement names, from its object; false (told) when neither
    // a cache nor the server gives it, or the application began quitting.
    bool FetchReleaseManifest(const ReleaseStatement& release);
    // A statement this folder may not take: told, and how the cycle ends on it.
    Release Refuse(const ReleaseStatement& release, ReleaseVerdict verdict, const std::optional<ReleaseFloor>& floor);

    PatchView& m_view;
    CHTTPDown m_download;
    PublishedTree m_published{""};
    std::string m_strTreeFolder;  // host and server folder, as every address begins
    std::string m_strUrlRelease;
    bool m_bQuitting = false;     // a download of FetchReleaseManifest was told to stop
};
