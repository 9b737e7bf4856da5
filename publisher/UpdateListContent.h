// What the new update list holds, worked out from this version's files and the history
// the published tree keeps in its own list:
//   - a section for every version the history knows and for this one; each file stands
//     in the section of the version it last changed in, so that a player of version L
//     who takes the sections above L gets exactly the files changed since L, and a new
//     player every file;
//   - "[NEWFILES]" with the files asked for;
//   - "[DELETEFILES]" with every file removed so far, so that a player several versions
//     behind loses them too, but never one a file of this version answers to on Windows;
//   - "[ALLFILES]" with every file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publisher/PublishHistory.h"

struct ListedEntry {
    std::string localPath;
    PublishedEntry entry;
    bool changedNow = false;  // added or changed in this version
    bool newFile = false;     // listed under "[NEWFILES]" too
};

struct UpdateListContent {
    std::string text;
    std::uint32_t removed = 0;  // files of the previous version that are gone
};

// `files` in the order of their local paths.
UpdateListContent ComposeUpdateList(std::int32_t version, const std::optional<PublishHistory>& history,
                                    const std::vector<ListedEntry>& files);
