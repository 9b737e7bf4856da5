/*
 * Composes the update list's text from this version's files and the published history. One pass
 * over the files gathers their lines by section and notes their folded names; the history is then
 * searched for paths that no present name matches. That order matters, because the deletions are
 * right only once every present file is known. The parts are joined last.
 */
#include "publisher/UpdateListContent.h"

#include <map>
#include <set>

#include "publisher/ListedPath.h"
#include "common/patchinfo/UpdateListFormat.h"

namespace {

std::string Marker(std::string_view marker)
{
    return std::string(marker) + std::string(UpdateListFormat::kLineEnd);
}

std::string LineOf(const ListedEntry& f)
{
    return UpdateListFormat::EntryLine(f.entry.serverPath, f.entry.fileSize, f.entry.downloadSize, f.entry.time);
}

}  // namespace

UpdateListContent ComposeUpdateList(std::int32_t version, const std::optional<PublishHistory>& history,
                                    const std::vector<ListedEntry>& files)
{
    UpdateListContent content;
    std::map<std::int32_t, std::string> sections;
    // Naming a key creates its empty section, so a version whose files have all changed since
    // keeps its heading. The map puts the versions in ascending order.
    if (history)
        for (const std::int32_t v : history->versions)
            sections[v];
    sections[version];

    std::string allFiles;
    std::string newFiles;
    std::set<std::string> present;
    for (const ListedEntry& f : files) {
        const std::string line = LineOf(f);
        allFiles += line;
        if (f.newFile)
            newFiles += line;
        present.insert(FoldedName(f.localPath));
        // A file the history does not place (a tree written by other means) goes with
        // this version, so that no player's scan passes over it.
        std::int32_t section = version;
        // When version 5 is published, an unchanged file last changed in 3 goes to section 3, and
        // one changed now goes to section 5 whatever the history says.
        if (!f.changedNow && history)
            if (const auto at = history->changedIn.find(f.localPath); at != history->changedIn.end())
                section = at->second;
        sections[section] += line;
    }

    std::set<std::string> deletions;
    if (history) {
        for (const auto& [local, entry] : history->files)
            if (!present.count(FoldedName(local))) {
                // Only files of the previous version are counted; those removed earlier are listed
                // again below without counting. The set keeps a path found in both from being
                // listed twice.
                ++content.removed;
                deletions.insert(local);
            }
        for (const std::string& local : history->removed)
            if (!present.count(FoldedName(local)))
                deletions.insert(local);
    }

    std::string& text = content.text;
    text = UpdateListFormat::Header(version);
    for (const auto& [v, lines] : sections)
        text += UpdateListFormat::VersionSection(v) + lines;
    // This heading is left out when it has no files, while the two after it are written even when
    // empty.
    if (!newFiles.empty())
        text += Marker(UpdateListFormat::kNewFiles) + newFiles;
    text += Marker(UpdateListFormat::kDeleteFiles);
    for (const std::string& local : deletions)
        text += local + std::string(UpdateListFormat::kLineEnd);
    text += Marker(UpdateListFormat::kAllFiles) + allFiles;
    return content;
}
