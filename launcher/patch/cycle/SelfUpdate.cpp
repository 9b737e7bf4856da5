#include "launcher/patch/cycle/SelfUpdate.h"

#include "common/http/VerifyCodeSignature.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/LocalFiles.h"
#include "launcher/patch/cycle/PublishedFetch.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {
constexpr std::uint32_t kKvlExeSize = 2944;
}

bool RefreshKvlExe(PublishedFetch& fetch, const std::string& address)
{
    switch (fetch.FetchPublishedFile(address, PatchInfo::kFetchedKvlExe, kKvlExeSize, "Cannot Open TempKVL.exe!")) {
    case PublishedFetch::Fetched::quitting:
        return false;
    case PublishedFetch::Fetched::failed:
        return true;
    case PublishedFetch::Fetched::stored:
        break;
    }
    // The server is reached over plain HTTP: only a program signed by us may become the
    // one the player starts. "KVL.dat" keeps the installed version, so the next launch,
    // which fetches the published one again, tries again.
    if (!VerifyCodeSignature(PatchInfo::kFetchedKvlExe)) {
        DeleteFileAnyway(PatchInfo::kFetchedKvlExe);
        return true;
    }
    // Copied over, never deleted first: if the copy fails, the player keeps the old
    // program, and "KVL.dat" its version, so the next launch finds the versions differing
    // again. FetchInfo deletes "tempKVL.dat" once this returns.
    const bool installed = CopyOverFile(PatchInfo::kFetchedKvlExe, PatchInfo::kKvlExe);
    DeleteFileAnyway(PatchInfo::kFetchedKvlExe);
    if (installed)
        CopyOverFile(PatchInfo::kFetchedKvlDat, PatchInfo::kInstalledKvlDat);
    return true;
}
