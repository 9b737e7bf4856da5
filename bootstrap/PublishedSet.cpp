#include "bootstrap/PublishedSet.h"

#include <optional>

#include "common/patchinfo/GameFolderNames.h"
#include "common/config/PatchConfig.h"
#include "common/http/CHTTPDown.h"
#include "common/http/OriginAddress.h"
#include "common/signed/ObjectNames.h"
#include "common/signed/PublishedNames.h"
#include "common/signed/ReleaseFloorFile.h"
#include "common/signed/UtcText.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/system/FileReplace.h"
#include "framework/system/StagedFile.h"

namespace {

// The first try goes the way every player's goes; the second asks the server itself.
constexpr int kTries = 2;

std::string InfoName(const char* fileName) { return std::string(kPatchInfoFolder) + fileName; }

// Fetched beside the installed copies, like the launcher's files.
std::string FetchedName(const char* local) { return std::string(local) + PatchInfo::kFetchedEnding; }

} // namespace

PublishedSet::PublishedSet(const char* keyList) : m_tree(keyList) {}

PublishedSet::Fetched PublishedSet::Fetch(CHTTPDown& download, const PatchConfig& config)
{
    RemoveWorkingFiles();
    m_strBase = config.host + config.basePath;
    const std::string release = FetchedName(PatchInfo::kLocalRelease);
    const std::optional<ReleaseFloor> floor = Enabled() ? ReadReleaseFloor(PatchInfo::kReleaseFloor) : std::nullopt;
    bool arrived = false;
    std::optional<AcceptedRelease> taken;
    ReleaseVerdict verdict = ReleaseVerdict::accepted;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The statement changes under its name: from the server, and on the second try at
        // an address no cache has seen.
        const std::string address = config.InfoAddress(Published::kRelease);
        const bool stored =
            download.Fetch(attempt == 0 ? address : OriginAddress(address), release) == CHTTPDown::Result::stored;
        AcceptedRelease read;
        const PublishedTree::Read outcome = stored ? m_tree.ReadRelease(release, read) : PublishedTree::Read::unreadable;
        // Without keys, a tree without a statement is fetched at its fixed addresses.
        if (!Enabled() && outcome != PublishedTree::Read::taken) {
            RemoveWorkingFiles();
            return Fetched::publishers;
        }
        if (!stored)
            continue;
        arrived = true;
        if (outcome != PublishedTree::Read::taken)
            continue;
        taken = read;
        verdict = Enabled() ? JudgeRelease(read.statement, read.digest, floor, UtcNow()) : ReleaseVerdict::accepted;
        if (verdict == ReleaseVerdict::accepted)
            break;
    }
    if (!arrived) {
        RemoveWorkingFiles();
        // No server: the installed set may still start, as it was checked when it came.
        m_tree.LoadKept(PatchInfo::kLocalRelease, PatchInfo::kLocalManifest);
        return Fetched::unreachable;
    }
    if (!taken) {
        RemoveWorkingFiles();
        AfxMessageBox(NotPublishedMessage(InfoName(Published::kRelease)));
        return Fetched::refused;
    }
    if (verdict != ReleaseVerdict::accepted) {
        RemoveWorkingFiles();
        m_strWithheld = verdict == ReleaseVerdict::older
                            ? OlderDataMessage(taken->statement.version, floor ? floor->version : 0)
                            : ExpiredMessage(FormatUtc(taken->statement.expires), false);
        m_tree.LoadKept(PatchInfo::kLocalRelease, PatchInfo::kLocalManifest);
        return Fetched::withheld;
    }
    if (!FetchManifest(download, config, taken->statement)) {
        RemoveWorkingFiles();
        if (!Enabled())
            return Fetched::publishers;
        AfxMessageBox(m_tree.ManifestTooLarge() ? TooLargeManifestMessage(kManifestTreeName, PatchManifest::kMaxBytes)
                                                : NotPublishedMessage(kManifestTreeName));
        return Fetched::refused;
    }
    // Accepted before anything it names is used: an update cut short leaves the floor
    // here, and an older statement replayed afterwards is refused.
    if (Enabled() && RaisesFloor(taken->statement, floor))
        WriteReleaseFloor(PatchInfo::kReleaseFloor, {taken->statement.version, taken->digest});
    m_bFetched = true;
    return Fetched::publishers;
}

bool PublishedSet::FetchManifest(CHTTPDown& download, const PatchConfig& config, const ReleaseStatement& release)
{
    const std::string manifest = FetchedName(PatchInfo::kLocalManifest);
    const std::string address = config.host + config.basePath + ObjectName(release.manifestDigest, kManifestTreeName);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const CHTTPDown::Result stored = attempt == 0 ? download.Fetch(address, manifest, CHTTPDown::Caches::allowed)
                                                      : download.Fetch(OriginAddress(address), manifest);
        if (stored == CHTTPDown::Result::stored && m_tree.TakeManifest(manifest, release))
            return true;
        if (m_tree.ManifestTooLarge())
            return false;
    }
    return false;
}

CHTTPDown::Result PublishedSet::Download(CHTTPDown& download, const char* fileName, const std::string& address,
                                         const std::string& path) const
{
    const std::string name = InfoName(fileName);
    if (!m_tree.HoldsManifest())
        return download.Fetch(address, path);
    const std::string object = m_tree.ObjectOf(name);
    if (object.empty())
        return CHTTPDown::Result::failed;
    CHTTPDown::Result stored = CHTTPDown::Result::failed;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        stored = attempt == 0 ? download.Fetch(m_strBase + object, path, CHTTPDown::Caches::allowed)
                              : download.Fetch(OriginAddress(m_strBase + object), path);
        if (stored == CHTTPDown::Result::stored && m_tree.FileMatches(name, path))
            return stored;
    }
    // With keys, what the server itself gave is judged by the caller, which tells the
    // player that it is not the publisher's. Without, nothing tells a changed file from a
    // server whose files disagree with its list: a failed download like any other.
    return Enabled() || stored != CHTTPDown::Result::stored ? stored : CHTTPDown::Result::failed;
}

bool PublishedSet::Matches(const char* fileName, const std::string& path, bool tell) const
{
    // The manifest is asked by server path, not local name: "main2.dat" is looked up as
    // "Patchinfo/main2.dat".
    if (!Enabled() || m_tree.FileMatches(InfoName(fileName), path))
        return true;
    if (tell)
        AfxMessageBox(NotPublishedMessage(InfoName(fileName)));
    return false;
}

void PublishedSet::Settle(bool install) const
{
    // Only the launcher of a build with keys checks its skin against them.
    if (install && m_bFetched && Enabled()) {
        for (const char* local : {PatchInfo::kLocalRelease, PatchInfo::kLocalManifest})
            ReplaceFileWith(FetchedName(local), local);
        // The detached signature an earlier build kept beside its manifest.
        DeleteFileAnyway(PatchInfo::kLocalSignature);
    }
    RemoveWorkingFiles();
}

void PublishedSet::RemoveWorkingFiles()
{
    for (const char* local : {PatchInfo::kLocalRelease, PatchInfo::kLocalManifest}) {
        DeleteFileAnyway(FetchedName(local));
        DeleteFileAnyway(FetchedName(local) + PatchInfo::kPartEnding);
    }
    DeleteFileAnyway(std::string(PatchInfo::kReleaseFloor) + PatchInfo::kPartEnding);
}
