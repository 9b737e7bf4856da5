#include "publisher/Publisher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "common/patchinfo/PatcherVersionFile.h"
#include "framework/system/CFile.h"
#include "common/config/PatchConfig.h"
#include "common/patchinfo/LocalTime.h"
#include "common/patchinfo/KvlVersion.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/paths/Separators.h"
#include "common/signed/PublishedNames.h"
#include "common/text/ListText.h"
#include "publisher/BuildListing.h"
#include "publisher/DeltaWriter.h"
#include "publisher/ListedPath.h"
#include "publisher/NameCodePage.h"
#include "publisher/PublishError.h"
#include "publisher/PreviousRelease.h"
#include "publisher/PublishHistory.h"
#include "publisher/PublisherKeyCheck.h"
#include "publisher/ReleaseWriter.h"
#include "publisher/SameContent.h"
#include "publisher/StagedTree.h"
#include "publisher/TreeGuards.h"
#include "publisher/TreeLock.h"
#include "publisher/TreeSignature.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolders.h"
#include "publisher/UpdateListContent.h"
#include "common/patchinfo/UpdateListFormat.h"
#include "common/zip/ZipWriter.h"

namespace {

// FILE_ATTRIBUTE_DIRECTORY, as CFile::GetStatus reports it on both backends.
constexpr std::uint8_t kAttributeDirectory = 0x10;
// The launcher adds 6 to the installed version when the player asks for a new check.
constexpr std::int32_t kHighestVersion = std::numeric_limits<std::int32_t>::max() - 6;

// Where the archive of a server path lies below the tree: "/" separators, under the
// bytes the launcher asks for.
std::string ArchiveName(const std::string& serverPath)
{
    const auto treeName = NameCodePage::TreeName(WithSeparators(serverPath, '/'));
    if (!treeName)
        throw PublishError("Cannot publish \"" + serverPath + "\": this system cannot name its archive.");
    return *treeName + ".zip";
}

// What a file becomes in the new tree.
struct PlannedFile {
    const ListedFile* listed = nullptr;
    enum Status { added, changed, unchanged } status = added;
    PublishedEntry entry;        // its line: the previous one when unchanged
    DosStamp stamp;              // what its archive records, when it is written
    std::string previousArchive; // unchanged: the archive to keep
};

PlannedFile Plan(const ListedFile& file, const TreeFolders& folders, const std::optional<PublishHistory>& history)
{
    PlannedFile planned;
    planned.listed = &file;
    planned.stamp = file.stamp;
    planned.entry = {file.listed.serverPath, static_cast<std::uint32_t>(file.file.size), 0, file.stamp.listedTime};
    if (!history)
        return planned;
    const auto before = history->files.find(file.listed.localPath);
    if (before == history->files.end())
        return planned;
    planned.status = PlannedFile::changed;
    const PublishedEntry& was = before->second;
    if (was.serverPath != file.listed.serverPath || was.fileSize != file.file.size)
        return planned;
    const std::string archive = folders.base + "/" + ArchiveName(was.serverPath);
    CFileStatus status;
    if (!CFile::GetStatus(archive, status) || status.m_size != was.downloadSize)
        return planned;
    // The bytes decide, not the time: a pipeline may give every file the same time. A CRC
    // that differs settles it at the cost of one read; one that agrees, with the listed
    // time, too. A rebuild (same bytes, another time) is compared byte for byte and then
    // keeps its entry and its time, so that the players' copies stay current.
    const auto archived = ArchivedCrc(archive);
    if (archived && archived == FileCrc(file.source) &&
        (was.time == file.stamp.listedTime || SameContent(file.source, archive))) {
        planned.status = PlannedFile::unchanged;
        planned.entry = was;
        planned.previousArchive = archive;
        return planned;
    }
    // New bytes under the listed size and a time the launcher takes for the listed one:
    // the players' copies would count as current. The file is published as written just
    // past the tolerance instead.
    if (WithinTimeTolerance(was.time, file.stamp.listedTime)) {
        planned.stamp = DosStampOf(was.time + kTimeTolerance + 2);
        planned.entry.time = planned.stamp.listedTime;
    }
    return planned;
}

// The version of a set of launcher files: the previous one while their bytes stay, the
// next whole number as soon as one of them changed.
float NextVersion(std::optional<float> previous, bool changed)
{
    if (!previous || !std::isfinite(*previous))
        return 1.0f;
    return changed ? std::floor(*previous) + 1.0f : *previous;
}

bool LauncherFilesChanged(const PublishRequest& request, const TreeFolders& folders, bool kvlExe)
{
    for (const LauncherFile& f : kLauncherFiles) {
        if ((std::string_view(f.name) == PatchInfo::kKvlExe) != kvlExe)
            continue;
        if (!SameFileBytes(request.launcherPrefix + "/" + f.name, InfoPath(folders.base, f.name)))
            return true;
    }
    return false;
}

void CheckLauncherFiles(const PublishRequest& request)
{
    for (const LauncherFile& f : kLauncherFiles) {
        const std::string path = request.launcherPrefix + "/" + f.name;
        CFileStatus status;
        if (!CFile::GetStatus(path, status) || (status.m_attribute & kAttributeDirectory) != 0)
            throw PublishError("The launcher's file \"" + path + "\" is missing.");
        if (!f.program)
            continue;
        const std::string fault = CheckProgramSignature(path, request.trust);
        if (!fault.empty())
            throw PublishError("Cannot publish \"" + path + "\": " + fault + ".");
    }
}

// Every so often, and before anything is put in place: a stop asked for ends the run
// while the published tree is still as it was.
void GoOnOrStop(PublishView& view)
{
    if (!view.GoOn())
        throw PublishError("Stopped before the new tree was put in place.");
}

// The key against the published tree's: a manifest signed with another key, or a signed
// tree published unsigned, is refused by every player's programs that know only the
// published key. A key rotation says so.
void CheckKeyContinuity(const PublishRequest& request, const TreeFolders& folders, PublishSummary& summary)
{
    const std::string manifest = InfoPath(folders.base, Published::kManifest);
    const std::string signature = InfoPath(folders.base, Published::kSignature);
    if (!request.newKey && TreeFiles::Exists(manifest)) {
        if (request.publisherKey.empty())
            throw PublishError("The published tree is signed, and this run gives no --publisher-key: the players' "
                               "programs would refuse the new tree. Give the publisher key, or --new-key to publish "
                               "it unsigned.");
        if (!KeySignedManifest(request.publisherKey, manifest, signature))
            throw PublishError("The publisher key \"" + request.publisherKey +
                               "\" is not the key that signed the published tree: the players' programs would "
                               "refuse the new tree unless they accept this key too. Sign with the published key, or "
                               "give --new-key for a key rotation (see the README).");
    }
    if (request.publisherKey.empty() || !request.acceptedKeys)
        return;
    const std::string key = PublicKeyHex(request.publisherKey);
    bool accepted = false;
    for (const std::string_view known : ListEntries(*request.acceptedKeys))
        accepted = accepted || FoldedName(known) == FoldedName(key);
    if (ListEntries(*request.acceptedKeys).empty())
        summary.warnings.push_back("The programs of --trust-from check no publisher key: they ignore the signature.");
    else if (!accepted)
        summary.warnings.push_back("The publisher key \"" + request.publisherKey +
                                   "\" is not among the keys the programs of --trust-from accept: their players "
                                   "will refuse this tree.");
}

std::string NativeBuildPath(std::string path)
{
    return WithSeparators(std::move(path), '/');
}

}  // namespace

PublishSummary Publish(const PublishRequest& request, PublishView& view)
{
    const TreeFolders folders = FoldersOf(request.treeRoot);
    if (request.version < 1 || request.version > kHighestVersion)
        throw PublishError("The version must lie between 1 and " + std::to_string(kHighestVersion) + ".");
    CheckTreePlace(request);

    // What needs no look at the published tree comes first, so that a refusal of it
    // leaves the document root untouched.
    view.Stage("Checking the launcher's files");
    CheckLauncherFiles(request);
    if (!request.publisherKey.empty())
        CheckPublisherKey(request.publisherKey);
    CheckServerFolder(request.serverFolder);

    view.Stage("Reading the build folder");
    const std::vector<ListedFile> files = ListBuild(request.buildFolder, request.serverFolder);
    std::set<const ListedFile*> newFiles;
    for (const std::string& wanted : request.newFiles) {
        const std::string path = NativeBuildPath(wanted);
        const auto at = std::find_if(files.begin(), files.end(), [&](const ListedFile& f) { return f.file.path == path; });
        if (at == files.end())
            throw PublishError("Cannot list \"" + wanted + "\" as a new file: the build folder has no such file.");
        newFiles.insert(&*at);
    }
    GoOnOrStop(view);

    CheckNewTree(request, folders.base, folders.parked);
    TreeFiles::MakeFolders(folders.base.substr(0, folders.base.rfind('/')));
    const TreeLock lock(folders.base);
    TreeFiles::RecoverSwap(folders.base, folders.parked);
    // What a run that was killed while it wrote left beside the tree.
    TreeFiles::RemoveTree(folders.staging);

    PublishSummary summary;
    summary.folder = folders.base;
    std::optional<PublishHistory> history;
    if (TreeFiles::Exists(folders.base)) {
        if (!TreeFiles::IsFolder(folders.base))
            throw PublishError("\"" + folders.base + "\" is no folder.");
        history = ReadPublishHistory(InfoPath(folders.base, PatchInfo::kServerUpdateList));
    }
    if (history && request.version <= history->version)
        throw PublishError("Version " + std::to_string(request.version) + " is not above the published version " +
                           std::to_string(history->version) + ".");
    if (history)
        CheckRemovals(request, *history, files);
    CheckKeyContinuity(request, folders, summary);

    view.Stage("Comparing with the published tree");
    summary.version = request.version;
    summary.previousVersion = history ? history->version : 0;
    std::vector<PlannedFile> plan;
    plan.reserve(files.size());
    std::uint32_t toWrite = 0;
    std::uint64_t bytesToWrite = 0;
    for (const ListedFile& f : files) {
        plan.push_back(Plan(f, folders, history));
        if (plan.back().status != PlannedFile::unchanged) {
            ++toWrite;
            bytesToWrite += f.file.size;
        }
    }
    GoOnOrStop(view);

    StagedTree staged(folders.staging);
    // What each changed file's deltas are made from, once its new archive is written.
    struct DeltaTarget {
        std::string name;
        const PlannedFile* planned;
    };
    std::vector<DeltaTarget> deltaTargets;
    view.ArchivesPlanned(toWrite, bytesToWrite);
    ZipWriter writer;
    std::uint32_t filesDone = 0;
    std::uint64_t bytesDone = 0;
    for (PlannedFile& p : plan) {
        GoOnOrStop(view);
        const std::string archiveName = ArchiveName(p.entry.serverPath);
        const std::string target = staged.Place(archiveName);
        staged.NoteContent(archiveName.substr(0, archiveName.size() - 4), p.listed->source);
        if (p.status == PlannedFile::unchanged) {
            TreeFiles::LinkOrCopy(p.previousArchive, target);
            ++summary.unchanged;
            continue;
        }
        const ListedFile& f = *p.listed;
        const ArchiveSource source{f.source, p.entry.fileSize, f.listed.storedName, p.stamp.dosDateTime,
                                   f.attributes};
        const ArchiveFacts facts = writer.Write(source, target, [&](std::uint32_t read) {
            bytesDone += read;
            view.ArchiveProgress(filesDone, bytesDone);
            GoOnOrStop(view);
        });
        p.entry.downloadSize = facts.archiveSize;
        ++(p.status == PlannedFile::added ? summary.added : summary.changed);
        if (p.status == PlannedFile::changed)
            deltaTargets.push_back({archiveName.substr(0, archiveName.size() - 4), &p});
        summary.bytesOneVersionBehind += facts.archiveSize;
        view.ArchiveProgress(++filesDone, bytesDone);
    }
    DeltaWriter deltas(folders.base, request.deltaVersions);
    if (!deltaTargets.empty() && request.deltaVersions > 0) {
        view.Stage("Writing deltas");
        for (const DeltaTarget& target : deltaTargets) {
            GoOnOrStop(view);
            deltas.Write(staged, target.name, target.planned->listed->source, target.planned->entry.downloadSize);
        }
    }
    summary.deltas = deltas.Made();
    summary.deltaBytes = deltas.Bytes();

    view.Stage("Writing the update list");
    std::vector<ListedEntry> entries;
    entries.reserve(plan.size());
    for (const PlannedFile& p : plan) {
        entries.push_back({p.listed->listed.localPath, p.entry, p.status != PlannedFile::unchanged,
                           newFiles.count(p.listed) > 0});
        summary.bytesNewPlayer += p.entry.downloadSize;
    }
    const UpdateListContent list = ComposeUpdateList(request.version, history, entries);
    summary.removed = list.removed;

    staged.WriteInfo(PatchInfo::kServerVersion, UpdateListFormat::VersionFileText(request.version));
    staged.WriteInfo(PatchInfo::kServerUpdateList, list.text);

    view.Stage("Writing the launcher's files");
    std::optional<float> kvlVersion;
    std::optional<float> patcherVersion;
    if (history) {
        kvlVersion = ReadKvlVersion(InfoPath(folders.base, PatchInfo::kServerKvlDat));
        float v = 0.0f;
        ReadVersionFile(InfoPath(folders.base, PatchInfo::kPatcherFile), v);
        patcherVersion = v;
    }
    staged.WriteInfo(PatchInfo::kServerKvlDat,
                     UpdateListFormat::KvlDatText(NextVersion(kvlVersion, LauncherFilesChanged(request, folders, true))));
    staged.WriteInfo(PatchInfo::kPatcherFile, UpdateListFormat::PatcherDatText(
                                        NextVersion(patcherVersion, LauncherFilesChanged(request, folders, false))));
    for (const LauncherFile& f : kLauncherFiles)
        staged.CopyInfo(f.name, request.launcherPrefix + "/" + f.name);

    view.Stage(request.publisherKey.empty() ? "Writing the release" : "Writing and signing the release");
    ReleaseRequest release = ReleaseFor(request);
    release.knownRecords.insert(deltas.Records().begin(), deltas.Records().end());
    summary.delivery = WriteRelease(staged, release, folders.base,
                                    history ? ReadPreviousRelease(folders.base) : std::nullopt);
    summary.delivery.newObjects.insert(summary.delivery.newObjects.begin(), deltas.NewObjects().begin(),
                                       deltas.NewObjects().end());

    GoOnOrStop(view);
    view.Stage("Putting the new tree in place");
    const std::string old = TreeFiles::SwapIn(folders.staging, folders.base, folders.parked);
    // The new tree is published from here on: what fails now is said as it is.
    try {
        if (!old.empty())
            TreeFiles::RemoveTree(old);
    } catch (const PublishError& e) {
        summary.warnings.push_back(std::string(e.what()) + " The next run removes the previous tree.");
    }
    return summary;
}
