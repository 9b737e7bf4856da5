// The patch cycle's side of the publisher's signature: the manifest fetched with the
// version file, and every fetched information file, program and archive checked against
// it before the cycle reads or unpacks it. A file that is not the publisher's goes the
// way of one that did not arrive.
#include "common/signed/PublishedNames.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/PatchCycle.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {
// With progress off the expected size only stands in.
constexpr std::uint32_t kManifestSize = 1;
}

bool PatchCycle::FetchManifest()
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
        m_download.DownloadFile(*address, localName, kManifestSize, false);
        if (m_host.Quitting()) {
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

PatchCycle::Fetched PatchCycle::FetchPublishedFile(const std::string& address, const std::string& localName,
                                                   std::uint32_t expectedSize, const char* failureMessage)
{
    const Fetched fetched = FetchWorkingFile(address, localName, expectedSize, failureMessage);
    if (fetched != Fetched::stored || AcceptPublished(TreeName(address), localName))
        return fetched;
    DeleteFileAnyway(localName);
    return Fetched::failed;
}

bool PatchCycle::AcceptPublished(const std::string& name, const std::string& path)
{
    if (!m_published.Enabled() || m_published.FileMatches(name, path))
        return true;
    // Without a manifest the player has been told once, for the whole tree.
    if (m_published.HoldsManifest())
        m_view.ShowMessage(NotPublishedMessage(name));
    return false;
}

std::string PatchCycle::TreeName(const std::string& address) const
{
    const std::string folder = m_strHost + m_strBasePath;
    if (address.compare(0, folder.size(), folder) == 0)
        return address.substr(folder.size());
    return address;
}
