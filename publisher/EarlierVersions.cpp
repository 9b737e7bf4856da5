/*
 * Gathers the old contents that deltas can start from. Read loads the manifests of the kept
 * releases into memory, newest first, and Of then walks them in that order, going back to the disk
 * only to see that an archive's object still exists.
 */
#include "publisher/EarlierVersions.h"

#include <algorithm>
#include <map>

#include "common/signed/ObjectNames.h"
#include "publisher/PreviousRelease.h"
#include "publisher/ReleaseWriter.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolders.h"

EarlierVersions EarlierVersions::Read(const std::string& base)
{
    EarlierVersions versions;
    versions.m_base = base;
    std::string folder = base + "/" + kReleasesFolder;
    // The last character is cut off unseen, so kReleasesFolder must end with its slash.
    folder.pop_back();
    if (!TreeFiles::IsFolder(folder))
        return versions;
    // Keyed by number in falling order, so version 10 comes before 9, which file names would not
    // give; Of relies on this order.
    std::map<std::int32_t, ReleaseStatement, std::greater<>> releases;
    for (const BuildFile& file : FilesOfTree(folder))
        if (const auto statement = ReadStatementFile(folder + "/" + file.path))
            releases.emplace(statement->version, *statement);
    for (const auto& [version, statement] : releases)
        if (TreeFiles::Exists(base + "/" + ObjectName(statement.manifestDigest, kManifestTreeName)))
            versions.m_manifests.push_back(ReadNamedManifest(base, statement));
    return versions;
}

std::vector<EarlierVersion> EarlierVersions::Of(const std::string& name, const Sha256Digest& current,
                                                std::size_t count) const
{
    std::vector<EarlierVersion> found;
    const std::string archiveName = name + ".zip";
    for (const PatchManifest& manifest : m_manifests) {
        if (found.size() >= count)
            break;
        const ManifestRecord* content = manifest.Find(name);
        const ManifestRecord* archive = manifest.Find(archiveName);
        if (!content || !archive || content->digest == current)
            continue;
        // A content that came back counts once: releases holding A, B, A give A and B.
        if (std::any_of(found.begin(), found.end(),
                        [&](const EarlierVersion& v) { return v.digest == content->digest; }))
            continue;
        // The object is named by the archive's digest, not the content's.
        const std::string object = m_base + "/" + ObjectName(archive->digest, archiveName);
        if (!TreeFiles::Exists(object))
            continue;
        found.push_back({content->digest, content->size, object});
    }
    return found;
}
