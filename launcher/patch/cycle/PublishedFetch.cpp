#include "launcher/patch/cycle/PublishedFetch.h"

#include <windows.h>

#include "common/http/OriginAddress.h"
#include "common/log/SupportLog.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/patchinfo/InstalledVersion.h"
#include "common/signed/ObjectNames.h"
#include "common/signed/PublishedNames.h"
#include "common/signed/ReleaseFloorFile.h"
#include "common/signed/UtcText.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/CycleConfig.h"
#include "launcher/patch/cycle/PatchView.h"

namespace {
// With progress off the expected size only stands in.
constexpr std::uint32_t kReleaseSize = 1;
constexpr std::uint32_t kManifestSize = 1;
// The first try goes the way every player's goes; the second asks the server itself.
constexpr int kTries = 2;
constexpr int kNotFound = 404;
}

PublishedFetch::PublishedFetch(DownloadHost& host, PatchView& view)
    : m_view(view), m_download(host, [&view](const std::string& message) { view.ShowMessage(message); })
{
}

void PublishedFetch::Configure(const CycleConfig& config)
{
    m_strTreeFolder = config.server.host + config.server.basePath;
    m_strUrlRelease = config.urlRelease;
    m_published = PublishedTree(config.publisherKeys);
}

PublishedFetch::Release PublishedFetch::FetchRelease()
{
    m_published.Forget();
    const std::optional<ReleaseFloor> floor =
        m_published.Enabled() ? ReadReleaseFloor(PatchInfo::kReleaseFloor) : std::nullopt;
    std::optional<AcceptedRelease> taken;
    ReleaseVerdict verdict = ReleaseVerdict::accepted;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The statement changes under its name: always from the server, asking caches not
        // to answer, and on the second try at an address no cache has seen, since a cache
        // that ignores the request's wish may still hold an older statement.
        const std::string address = attempt == 0 ? m_strUrlRelease : OriginAddress(m_strUrlRelease);
        DeleteFileAnyway(PatchInfo::kFetchedRelease);
        const CHTTPDown::Result fetched = m_download.Fetch(address, PatchInfo::kFetchedRelease, kReleaseSize, false);
        AcceptedRelease release;
        const PublishedTree::Read read = fetched == CHTTPDown::Result::stored
                                             ? m_published.ReadRelease(PatchInfo::kFetchedRelease, release)
                                             : PublishedTree::Read::unreadable;
        DeleteFileAnyway(PatchInfo::kFetchedRelease);
        if (fetched == CHTTPDown::Result::quitting)
            return Release::quitting;
        // Without keys, a tree without a statement is one published before statements
        // existed: it is read at its fixed addresses, as then.
        if (!m_published.Enabled() && read != PublishedTree::Read::taken)
            return Release::usable;
        if (read != PublishedTree::Read::taken)
            continue;
        taken = release;
        verdict = m_published.Enabled() ? JudgeRelease(release.statement, release.digest, floor, UtcNow())
                                        : ReleaseVerdict::accepted;
        if (verdict == ReleaseVerdict::accepted)
            break;
    }
    if (!taken) {
        // Said once for the whole tree: every file of it now counts as not the publisher's.
        m_view.ShowMessage(NotPublishedMessage(TreeName(m_strUrlRelease)));
        return Release::usable;
    }
    if (verdict != ReleaseVerdict::accepted)
        return Refuse(taken->statement, verdict, floor);
    if (!FetchReleaseManifest(taken->statement))
        return m_bQuitting ? Release::quitting : Release::noManifest;
    // Accepted before anything it names is used: an update cut short afterwards leaves
    // the floor at this version, and a replay of an older statement is refused then too.
    if (m_published.Enabled() && RaisesFloor(taken->statement, floor))
        WriteReleaseFloor(PatchInfo::kReleaseFloor, {taken->statement.version, taken->digest});
    return Release::usable;
}

PublishedFetch::Release PublishedFetch::Refuse(const ReleaseStatement& release, ReleaseVerdict verdict,
                                               const std::optional<ReleaseFloor>& floor)
{
    if (verdict == ReleaseVerdict::older && floor) {
        m_view.ShowMessage(OlderDataMessage(release.version, floor->version));
        return Release::older;
    }
    // Expired: nothing of it is used. The folder holds a whole version when its applied
    // update list is of the highest release it accepted: that list is put in place only at
    // the end of a pass that put every file in place, and the floor rises before a pass
    // begins, so a pass that did not end leaves the two apart.
    const int installed = ReadInstalledVersion(PatchInfo::kAppliedList);
    const bool playable = floor && installed > 0 && installed == floor->version;
    m_view.ShowMessage(ExpiredMessage(FormatUtc(release.expires), playable));
    return playable ? Release::expiredPlayable : Release::expired;
}

bool PublishedFetch::FetchReleaseManifest(const ReleaseStatement& release)
{
    m_bQuitting = false;
    const std::string address = m_strTreeFolder + ObjectName(release.manifestDigest, kManifestTreeName);
    bool missing = false;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        DeleteFileAnyway(PatchInfo::kFetchedManifest);
        const CHTTPDown::Result fetched =
            m_download.Fetch(attempt == 0 ? address : OriginAddress(address), PatchInfo::kFetchedManifest,
                             kManifestSize, false, CHTTPDown::Target::replaced,
                             attempt == 0 ? CHTTPDown::Caches::allowed : CHTTPDown::Caches::bypassed);
        missing = m_download.LastStatus() == kNotFound;
        const bool taken = fetched == CHTTPDown::Result::stored &&
                           m_published.TakeManifest(PatchInfo::kFetchedManifest, release);
        // Held in memory from here on; nothing of it stays in the game folder.
        DeleteFileAnyway(PatchInfo::kFetchedManifest);
        if (taken)
            return true;
        if (fetched == CHTTPDown::Result::quitting) {
            m_bQuitting = true;
            return false;
        }
        if (m_published.ManifestTooLarge()) {
            m_view.ShowMessage(TooLargeManifestMessage(kManifestTreeName, PatchManifest::kMaxBytes));
            return false;
        }
    }
    TellUndelivered(missing ? Delivered::missing : Delivered::mismatched, kManifestTreeName, "");
    return false;
}

PublishedFetch::Delivered PublishedFetch::FetchObject(const std::string& name, const std::string& localPath,
                                                      std::uint32_t expectedSize, ResumeJournal* journal,
                                                      CHTTPDown::Target target)
{
    return FetchObject(m_download, name, localPath, expectedSize, journal, target);
}

PublishedFetch::Delivered PublishedFetch::FetchObject(CHTTPDown& down, const std::string& name,
                                                      const std::string& localPath, std::uint32_t expectedSize,
                                                      ResumeJournal* journal, CHTTPDown::Target target)
{
    const std::string object = m_published.ObjectOf(name);
    if (object.empty())
        return Delivered::mismatched;
    Delivered outcome = Delivered::failed;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::string address = m_strTreeFolder + object;
        const std::string asked = attempt == 0 ? address : OriginAddress(address);
        const CHTTPDown::Caches caches = attempt == 0 ? CHTTPDown::Caches::allowed : CHTTPDown::Caches::bypassed;
        const CHTTPDown::Result fetched =
            journal ? down.Fetch(asked, localPath, expectedSize, true, *journal, caches)
                    : down.Fetch(asked, localPath, expectedSize, false, target, caches);
        if (fetched == CHTTPDown::Result::quitting)
            return Delivered::quitting;
        const bool arrived = fetched == CHTTPDown::Result::stored;
        if (arrived && m_published.FileMatches(name, localPath))
            return Delivered::stored;
        if (arrived || fetched == CHTTPDown::Result::empty) {
            SupportLog::Write("refused " + name + ": " + asked + " is not what the manifest lists");
            outcome = Delivered::mismatched;
        }
        else
            outcome = down.LastStatus() == kNotFound ? Delivered::missing : Delivered::failed;
        DeleteFileAnyway(localPath);
    }
    return outcome;
}

void PublishedFetch::TellUndelivered(Delivered delivered, const std::string& name, const char* failureMessage,
                                     PlacedBefore placed)
{
    switch (delivered) {
    case Delivered::failed:
        if (*failureMessage)
            m_view.ShowMessage(failureMessage);
        break;
    case Delivered::missing:
        m_view.ShowMessage(StaleTreeMessage(name));
        break;
    case Delivered::mismatched:
        // With keys the statement was the publisher's, and the server itself gave the
        // wrong bytes: changed on the way. Without keys nothing tells that from a server
        // whose files disagree with its list.
        m_view.ShowMessage(m_published.Enabled() ? NotPublishedMessage(name, placed) : StaleTreeMessage(name));
        break;
    case Delivered::stored:
    case Delivered::empty:
    case Delivered::refused:
    case Delivered::quitting:
        break;
    }
}

PublishedFetch::Fetched PublishedFetch::FetchWorkingFile(const std::string& address, const std::string& localName,
                                                         std::uint32_t expectedSize, const char* failureMessage)
{
    DeleteFileAnyway(localName);
    switch (m_download.Fetch(address, localName, expectedSize, false)) {
    case CHTTPDown::Result::stored:
        return Fetched::stored;
    case CHTTPDown::Result::quitting:
        return Fetched::quitting;
    case CHTTPDown::Result::empty:  // an answer with nothing in it stores no file
    case CHTTPDown::Result::failed:
        break;
    }
    m_view.ShowMessage(failureMessage);
    return Fetched::failed;
}

PublishedFetch::Fetched PublishedFetch::FetchPublishedFile(const std::string& address, const std::string& localName,
                                                           std::uint32_t expectedSize, const char* failureMessage)
{
    const std::string name = TreeName(address);
    if (m_published.HoldsManifest()) {
        DeleteFileAnyway(localName);
        const Delivered delivered = FetchObject(name, localName, expectedSize, nullptr);
        if (delivered == Delivered::stored)
            return Fetched::stored;
        if (delivered == Delivered::quitting)
            return Fetched::quitting;
        TellUndelivered(delivered, name, failureMessage);
        return Fetched::failed;
    }
    const Fetched fetched = FetchWorkingFile(address, localName, expectedSize, failureMessage);
    if (fetched != Fetched::stored || AcceptPublished(name, localName))
        return fetched;
    DeleteFileAnyway(localName);
    return Fetched::failed;
}

bool PublishedFetch::AcceptPublished(const std::string& name, const std::string& path, PlacedBefore placed)
{
    if (!m_published.Enabled() || m_published.FileMatches(name, path))
        return true;
    SupportLog::Write("refused " + name + ": it is not what the publisher's manifest lists");
    // Without a manifest the player has been told once, for the whole tree.
    if (m_published.HoldsManifest())
        m_view.ShowMessage(NotPublishedMessage(name, placed));
    return false;
}

std::string PublishedFetch::TreeName(const std::string& address) const
{
    if (address.compare(0, m_strTreeFolder.size(), m_strTreeFolder) == 0)
        return address.substr(m_strTreeFolder.size());
    return address;
}
