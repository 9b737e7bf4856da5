#include "bootstrap/PublishedSet.h"

#include "common/config/PatchConfig.h"
#include "common/http/CHTTPDown.h"
#include "common/signed/PublishedNames.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/system/FileReplace.h"
#include "framework/system/StagedFile.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {

std::string InfoName(const char* fileName) { return std::string(kPatchInfoFolder) + fileName; }

// Fetched beside the installed copies, like the launcher's files.
std::string FetchedName(const char* local) { return std::string(local) + ".kvlnew"; }

} // namespace

PublishedSet::PublishedSet(const char* keyList) : m_tree(keyList) {}

PublishedSet::Fetched PublishedSet::Fetch(CHTTPDown& download, const PatchConfig& config)
{
    if (!Enabled())
        return Fetched::publishers;
    RemoveWorkingFiles();
    const std::string manifest = FetchedName(PatchInfo::kLocalManifest);
    const std::string signature = FetchedName(PatchInfo::kLocalSignature);
    if (!download.DownloadFile(config.InfoAddress(Published::kManifest), manifest)) {
        // No server: the installed set may still start, as it was checked when it came.
        m_tree.Load(PatchInfo::kLocalManifest, PatchInfo::kLocalSignature);
        return Fetched::unreachable;
    }
    // A signature that does not come is one that does not hold.
    download.DownloadFile(config.InfoAddress(Published::kSignature), signature);
    if (m_tree.Load(manifest, signature)) {
        m_bFetched = true;
        return Fetched::publishers;
    }
    RemoveWorkingFiles();
    AfxMessageBox(m_tree.LoadFailureMessage(InfoName(Published::kManifest)));
    return Fetched::refused;
}

bool PublishedSet::Matches(const char* fileName, const std::string& path, bool tell) const
{
    if (!Enabled() || m_tree.FileMatches(InfoName(fileName), path))
        return true;
    if (tell)
        AfxMessageBox(NotPublishedMessage(InfoName(fileName)));
    return false;
}

void PublishedSet::Settle(bool install) const
{
    if (install && m_bFetched) {
        for (const char* local : {PatchInfo::kLocalManifest, PatchInfo::kLocalSignature})
            ReplaceFileWith(FetchedName(local), local);
    }
    RemoveWorkingFiles();
}

void PublishedSet::RemoveWorkingFiles()
{
    for (const char* local : {PatchInfo::kLocalManifest, PatchInfo::kLocalSignature}) {
        DeleteFileAnyway(FetchedName(local));
        DeleteFileAnyway(FetchedName(local) + PatchInfo::kPartEnding);
    }
}
