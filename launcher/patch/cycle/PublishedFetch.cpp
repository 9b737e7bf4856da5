#include "launcher/patch/cycle/PublishedFetch.h"

#include "common/log/SupportLog.h"

#include <utility>

#include "common/patchinfo/GameFolderNames.h"
#include "common/signed/PublishedNames.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/CycleConfig.h"
#include "launcher/patch/cycle/PatchView.h"

namespace {
// With progress off the expected size only stands in.
constexpr std::uint32_t kManifestSize = 1;
}

PublishedFetch::PublishedFetch(DownloadHost& host, PatchView& view)
    : m_view(view), m_download(host, [&view](const std::string& message) { view.ShowMessage(message); })
{
}

void PublishedFetch::Configure(const CycleConfig& config)
{
    m_strTreeFolder = config.server.host + config.server.basePath;
    m_strUrlManifest = config.urlManifest;
    m_strUrlSignature = config.urlSignature;
    m_published = PublishedTree(config.publisherKeys);
}

bool PublishedFetch::FetchManifest()
{
    if (!m_published.Enabled())
        return true;
    m_published.Forget();
    const std::pair<const std::string*, const char*> files[] = {
        {&m_strUrlManifest, PatchInfo::kFetchedManifest},
        {&m_strUrlSignature, PatchInfo::kFetchedSignature},
    };
    bool quitting = false;
    for (const auto& [address, localName] : files) {
        DeleteFileAnyway(localName);
        // A failure needs no message of its own: a manifest that did not come is one
        // whose signature does not hold, and that is said below.
        if (m_download.Fetch(*address, localName, kManifestSize, false) == CHTTPDown::Result::quitting) {
            quitting = true;
            break;
        }
    }
    const bool loaded = !quitting && m_published.Load(PatchInfo::kFetchedManifest, PatchInfo::kFetchedSignature);
    // Held in memory from here on; nothing of it stays in the game folder.
    for (const auto& file : files)
        DeleteFileAnyway(file.second);
    if (quitting)
        return false;
    if (!loaded)
        m_view.ShowMessage(m_published.LoadFailureMessage(TreeName(m_strUrlManifest)));
    return true;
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
    const Fetched fetched = FetchWorkingFile(address, localName, expectedSize, failureMessage);
    if (fetched != Fetched::stored || AcceptPublished(TreeName(address), localName))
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
