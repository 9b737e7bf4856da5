/*
 * Builds the next version out of the published tree alone, with no build folder. The game files
 * are linked or copied into staging, the version file and update list are composed from the
 * published history, and WriteRelease adds the manifest, objects and statement. Records whose
 * files are not in the tree are taken from the previous manifest, which is why a tree without a
 * release is refused. The checks come before staging, and the swap comes last, so an earlier
 * failure leaves the published tree in place.
 */
#include "publisher/Renew.h"

#include <limits>

#include "common/config/PatchConfig.h"
#include "common/signed/ObjectNames.h"
#include "common/signed/PublishedNames.h"
#include "common/patchinfo/GameFolderNames.h"
#include "publisher/PreviousRelease.h"
#include "publisher/PublishError.h"
#include "publisher/PublishHistory.h"
#include "publisher/ReleaseWriter.h"
#include "publisher/StagedTree.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolders.h"
#include "publisher/TreeSignature.h"
#include "publisher/UpdateListContent.h"
#include "publisher/TreeLock.h"
#include "common/patchinfo/UpdateListFormat.h"

namespace {

// The launcher adds 6 to the installed version when the player asks for a new check.
constexpr std::int32_t kHighestVersion = std::numeric_limits<std::int32_t>::max() - 6;

std::string InfoName(std::string_view name) { return std::string(kPatchInfoFolder) + std::string(name); }

// Written anew, or written by WriteRelease: not carried over as they were.
bool WrittenAnew(const std::string& name)
{
    // Leaving one of these out would stage the old file as an ordinary one. Everything below the
    // object and release folders is matched by prefix, because WriteRelease carries both folders
    // over itself.
    for (const char* info : {PatchInfo::kServerVersion, PatchInfo::kServerUpdateList, Published::kRelease,
                             Published::kManifest, Published::kSignature})
        if (name == InfoName(info))
            return true;
    for (const std::string_view own : {std::string_view(kObjectFolder), std::string_view(kReleasesFolder)})
        if (name.compare(0, own.size(), own) == 0)
            return true;
    return false;
}

} // namespace

PublishSummary Renew(const PublishRequest& request, PublishView& view)
{
    const TreeFolders folders = FoldersOf(request.treeRoot);
    // It rewrites the tree as a publishing run does: never beside another run.
    const TreeLock lock(folders.base);
    // Has to run before the folder test: a swap that was cut short may have left the tree in the
    // parked folder.
    TreeFiles::RecoverSwap(folders.base, folders.parked);
    if (!TreeFiles::IsFolder(folders.base))
        throw PublishError("There is no published tree at \"" + folders.base + "\" to renew.");
    const PublishHistory history = ReadPublishHistory(InfoPath(folders.base, PatchInfo::kServerUpdateList));
    const std::optional<PreviousRelease> previous = ReadPreviousRelease(folders.base);
    if (!previous)
        throw PublishError("The tree at \"" + folders.base +
                           "\" has no release statement to renew: publish it once with this kvlpublish first.");
    // The highest version is 2147483641, so that adding 6 still fits in 32 bits. A tree at
    // 2147483640 can be renewed once more; one at 2147483641 cannot.
    if (history.version >= kHighestVersion)
        throw PublishError("The published version " + std::to_string(history.version) + " has no next version.");
    // Checked before anything is staged, so that an unusable key does not cost a copy of the whole
    // tree.
    if (!request.publisherKey.empty())
        CheckPublisherKey(request.publisherKey);

    PublishSummary summary;
    summary.previousVersion = history.version;
    summary.version = history.version + 1;

    view.Stage("Copying the published tree");
    StagedTree staged(folders.staging);
    for (const BuildFile& file : FilesOfTree(folders.base)) {
        if (WrittenAnew(file.path))
            continue;
        TreeFiles::LinkOrCopy(folders.base + "/" + file.path, staged.Place(file.path));
    }
    summary.unchanged = static_cast<std::uint32_t>(history.files.size());

    view.Stage("Writing the update list");
    // Every file of the history is listed again with its old entry and its mark as a new file. A
    // new player needs all of them, so their download sizes add up to that player's total.
    std::vector<ListedEntry> entries;
    for (const auto& [local, entry] : history.files) {
        entries.push_back({local, entry, false, history.newFiles.count(local) > 0});
        summary.bytesNewPlayer += entry.downloadSize;
    }
    staged.WriteInfo(PatchInfo::kServerVersion, UpdateListFormat::VersionFileText(summary.version));
    staged.WriteInfo(PatchInfo::kServerUpdateList, ComposeUpdateList(summary.version, history, entries).text);

    view.Stage(request.publisherKey.empty() ? "Writing the release" : "Writing and signing the release");
    ReleaseRequest release = ReleaseFor(request);
    // ReleaseFor copied the version of the request, which a renewal does not use; the number after
    // the published one replaces it.
    release.version = summary.version;
    // The files the archives unpack to are not at hand: their records stay as listed.
    // So do the deltas, whose objects are carried over with the rest.
    for (const auto& [name, record] : previous->manifest.Records())
        if (!TreeFiles::Exists(folders.base + "/" + name) || IsObjectAddress(name))
            release.knownRecords.emplace(name, record);
    summary.delivery = WriteRelease(staged, release, folders.base, previous);

    view.Stage("Putting the new tree in place");
    // The old tree is removed only after the new one is in place. The lock is held until the
    // function returns, so the removal is covered too.
    const std::string old = TreeFiles::SwapIn(folders.staging, folders.base, folders.parked);
    if (!old.empty())
        TreeFiles::RemoveTree(old);
    return summary;
}
