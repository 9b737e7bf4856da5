/*
 * Turns a staged tree into a release. Objects and statements of earlier releases are brought over
 * first, because the later steps skip every object that is already there. One pass over the staged
 * tree's files then builds the manifest text and places the missing objects; the finished manifest
 * becomes an object itself, and its digest and size go into the release statement. On the way the
 * delivery plan collects which names are new, changed or removed and which form the entry point.
 */
#include "publisher/ReleaseWriter.h"

#include <algorithm>
#include <set>

#include "common/config/PatchConfig.h"
#include "common/http/SignerList.h"
#include "common/signed/ObjectNames.h"
#include "common/signed/PublishedNames.h"
#include "common/signed/ReleaseStatement.h"
#include "common/patchinfo/GameFolderNames.h"
#include "publisher/FileDigest.h"
#include "publisher/PublishError.h"
#include "publisher/StagedTree.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolders.h"
#include "publisher/TreeSignature.h"

namespace {

std::string InfoName(std::string_view name) { return std::string(kPatchInfoFolder) + std::string(name); }

// The slash is part of the comparison, so a neighbouring folder whose name merely begins like the
// staging folder does not match.
bool IsStaged(const StagedTree& staged, const TreeFile& file)
{
    return file.path.compare(0, staged.Folder().size() + 1, staged.Folder() + "/") == 0;
}

// Objects and statements of earlier releases stay until --prune removes them, so that a
// player who holds an earlier statement finds every file it names.
std::set<std::string> CarryOver(StagedTree& staged, const std::string& previousBase)
{
    std::set<std::string> carried;
    for (const std::string& folder : {std::string(kObjectFolder), std::string(kReleasesFolder)}) {
        // The folder constants end in a slash, which is dropped for the folder test: "Releases/"
        // is looked up as "Releases" below the previous base. A tree without the folder has
        // nothing to carry.
        const std::string from = previousBase + "/" + folder.substr(0, folder.size() - 1);
        if (!TreeFiles::IsFolder(from))
            continue;
        for (const BuildFile& file : FilesOfTree(from)) {
            const std::string name = folder + file.path;
            TreeFiles::LinkOrCopy(from + "/" + file.path, staged.PlaceUnlisted(name));
            carried.insert(name);
        }
    }
    return carried;
}

} // namespace

DeliveryPlan WriteRelease(StagedTree& staged, const ReleaseRequest& request, const std::string& previousBase,
                          const std::optional<PreviousRelease>& previous)
{
    DeliveryPlan plan;
    const std::set<std::string> carried = CarryOver(staged, previousBase);
    std::set<std::string> placed;

    std::string manifest = std::string(PatchManifest::kHeader) + "\n";
    std::set<std::string> listed;
    for (const TreeFile& file : staged.Files()) {
        const ManifestRecord record = RecordOfFile(file.path);
        manifest += PatchManifest::Line(record, file.name);
        listed.insert(file.name);
        // A listed file that lies outside the staging folder gets its manifest line, but no object
        // and no place among the changed files.
        if (!IsStaged(staged, file))
            continue;
        // Without a previous release every staged file counts as changed. The version file is left
        // out here because it is reported with the entry point below.
        const ManifestRecord* before = previous ? previous->manifest.Find(file.name) : nullptr;
        if (file.name != InfoName(PatchInfo::kServerVersion) &&
            (!before || before->digest != record.digest || before->size != record.size))
            plan.changed.push_back(file.name);
        // Content that an earlier release had keeps the object it had.
        const std::string object = ObjectName(record.digest, file.name);
        // `placed` catches two files of this run that share an object name, so the second is not
        // placed over the first.
        if (carried.count(object) || !placed.insert(object).second)
            continue;
        TreeFiles::LinkOrCopy(file.path, staged.PlaceUnlisted(object));
        plan.newObjects.push_back(object);
    }
    // A staged file wins over a known record of the same name, since its name is already in
    // `listed`. Adding the known names to `listed` also keeps them from being reported as removed
    // further down.
    for (const auto& [name, record] : request.knownRecords)
        if (listed.insert(name).second)
            manifest += PatchManifest::Line(record, name);
    // What the programs will read back, before anything is written: a name the format
    // cannot carry must not make a tree that every launcher refuses.
    if (!PatchManifest::Parse(manifest))
        throw PublishError("The tree has a name that its manifest cannot list.");
    if (manifest.size() > PatchManifest::kMaxBytes)
        throw PublishError("The tree's manifest would have " + std::to_string(manifest.size()) + " bytes, more than the " +
                           std::to_string(PatchManifest::kMaxBytes >> 20) +
                           " MiB the programs read: every launcher would refuse the tree.");

    const ManifestRecord manifestRecord = RecordOfText(manifest);
    const std::string manifestObject = ObjectName(manifestRecord.digest, kManifestTreeName);
    // A manifest with the same bytes as an earlier one has the same object name, so the carried
    // object serves again and is not reported as new.
    if (!carried.count(manifestObject)) {
        staged.WriteUnlisted(manifestObject, manifest);
        plan.newObjects.push_back(manifestObject);
    }

    // Files the previous release had at fixed addresses and this one has not: a cache may
    // still answer for them.
    if (previous)
        for (const auto& [name, record] : previous->manifest.Records())
            if (!listed.count(name) && TreeFiles::Exists(previousBase + "/" + name))
                plan.removed.push_back(name);
    std::sort(plan.removed.begin(), plan.removed.end());

    ReleaseStatement statement;
    statement.version = request.version;
    statement.published = request.published;
    // Both values are in seconds: a lifetime of 30 days puts the expiry 2,592,000 after the moment
    // of publishing.
    statement.expires = request.published + request.validSeconds;
    statement.manifestDigest = manifestRecord.digest;
    statement.manifestSize = manifestRecord.size;
    std::string release = ReleaseText::SignedPart(statement);
    // The signature covers the text as it stands before its own line is appended, so signing has
    // to come first.
    if (!request.publisherKey.empty()) {
        release += ReleaseText::SignatureLine(SignText(request.publisherKey, release));
        // At the fixed addresses, for launchers that read the tree before statements.
        const EcSignature manifestSignature = SignText(request.publisherKey, manifest);
        staged.WriteUnlisted(InfoName(Published::kManifest), manifest);
        staged.WriteUnlisted(InfoName(Published::kSignature), ToHex(manifestSignature.data(), manifestSignature.size()) + "\n");
        plan.entryPoint.push_back(InfoName(Published::kManifest));
        plan.entryPoint.push_back(InfoName(Published::kSignature));
    }
    // The same text is written twice: under its version, such as "Releases/8.dat", where it stays
    // for later runs to carry over, and at the fixed address in the information folder, where the
    // next release replaces it.
    const std::string kept = std::string(kReleasesFolder) + std::to_string(request.version) + ".dat";
    staged.WriteUnlisted(kept, release);
    plan.changed.push_back(kept);
    staged.WriteUnlisted(InfoName(Published::kRelease), release);
    plan.entryPoint.push_back(InfoName(PatchInfo::kServerVersion));
    plan.entryPoint.push_back(InfoName(Published::kRelease));
    plan.expires = statement.expires;
    return plan;
}
