/*
 * Removes the objects that no kept release names and then the statements of the dropped releases,
 * all under the tree lock. The statements supply versions and publication times, KeptReleases
 * picks the versions to keep, and the manifests of those releases and of the current one yield the
 * set of names that survive. That set is complete before the first object goes, so an unreadable
 * manifest throws while they are all still there.
 */
#include "publisher/Prune.h"

#include <map>
#include <set>

#include "common/signed/ObjectNames.h"
#include "common/signed/UtcText.h"
#include "framework/system/CFile.h"
#include "publisher/PreviousRelease.h"
#include "publisher/PublishError.h"
#include "publisher/ReleaseWriter.h"
#include "publisher/Retention.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolders.h"
#include "publisher/TreeLock.h"

namespace {

constexpr std::int64_t kDay = 86400;

// Drops the last character without looking at it, so `folder` must not be empty and must end in
// its separator.
std::string WithoutSlash(const char* folder)
{
    std::string name = folder;
    name.pop_back();
    return name;
}

// The objects a release names: its manifest and every file the manifest lists (the
// names of unpacked files name no object, and nothing is removed for them).
void AddNamedObjects(const std::string& base, const ReleaseStatement& statement, std::set<std::string>& named)
{
    const std::string manifestObject = ObjectName(statement.manifestDigest, kManifestTreeName);
    named.insert(manifestObject);
    CFile file;
    if (!file.Open(base + "/" + manifestObject, CFile::modeRead))
        throw PublishError("Cannot read \"" + base + "/" + manifestObject + "\", the manifest of a kept release.");
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    if (!text.empty() && file.Read(text.data(), static_cast<unsigned>(text.size())) != text.size())
        throw PublishError("Cannot read \"" + base + "/" + manifestObject + "\".");
    const auto manifest = PatchManifest::Parse(text);
    if (!manifest)
        throw PublishError("\"" + base + "/" + manifestObject + "\" is no manifest.");
    for (const auto& [name, record] : manifest->Records())
        named.insert(ObjectName(record.digest, name));
}

} // namespace

PruneSummary Prune(const PruneRequest& request)
{
    const TreeFolders folders = FoldersOf(request.treeRoot);
    // It rewrites the tree as a publishing run does: never beside another run.
    const TreeLock lock(folders.base);
    // Comes before the folder check, so that everything below looks at the recovered tree.
    TreeFiles::RecoverSwap(folders.base, folders.parked);
    const std::string releasesFolder = folders.base + "/" + WithoutSlash(kReleasesFolder);
    if (!TreeFiles::IsFolder(releasesFolder))
        throw PublishError("The tree at \"" + folders.base + "\" keeps no releases to prune.");

    std::map<std::int32_t, std::pair<std::string, ReleaseStatement>> releases;
    std::vector<PublishedRelease> dates;
    for (const BuildFile& file : FilesOfTree(releasesFolder)) {
        const std::string path = releasesFolder + "/" + file.path;
        // A file here that does not parse as a statement throws and ends the run before any object
        // is removed; only one that has gone since the listing is skipped.
        const auto statement = ReadStatementFile(path);
        if (!statement)
            continue;
        releases[statement->version] = {path, *statement};
        dates.push_back({statement->version, statement->published});
    }
    // The days become seconds in 64 bits: 30 days are 2592000, but 30000 days would no longer fit
    // a signed 32-bit number.
    const std::set<std::int32_t> kept =
        KeptReleases(dates, request.keepVersions, static_cast<std::int64_t>(request.keepDays) * kDay, UtcNow());

    PruneSummary summary;
    // One set for all kept releases: an object that several of them name needs only one mention to
    // stay.
    std::set<std::string> named;
    for (const auto& [version, release] : releases)
        if (kept.count(version)) {
            AddNamedObjects(folders.base, release.second, named);
            ++summary.releasesKept;
        }
    // The published statement names its objects even if its copy in Releases/ is gone.
    if (const auto current = ReadPreviousRelease(folders.base))
        AddNamedObjects(folders.base, current->statement, named);

    const std::string objectsFolder = folders.base + "/" + WithoutSlash(kObjectFolder);
    if (TreeFiles::IsFolder(objectsFolder)) {
        for (const BuildFile& file : FilesOfTree(objectsFolder)) {
            // The listing gives paths below the objects folder, while the set holds names relative
            // to the tree's base, so the folder prefix goes back on for the lookup.
            if (named.count(kObjectFolder + file.path)) {
                ++summary.objectsKept;
                continue;
            }
            TreeFiles::RemoveTree(objectsFolder + "/" + file.path);
            ++summary.objectsRemoved;
            summary.bytesRemoved += file.size;
        }
    }
    // The statements last: a run stopped before here is done again by the next.
    for (const auto& [version, release] : releases)
        if (!kept.count(version)) {
            TreeFiles::RemoveTree(release.first);
            ++summary.releasesRemoved;
        }
    return summary;
}
