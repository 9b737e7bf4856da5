// The one step of the build folder's walk that each platform does its own way: reading
// the items of one folder. The walk itself (TreeFilesCommon.cpp) is the same everywhere.
#pragma once

#include <functional>
#include <string>

#include "publisher/BuildFile.h"

namespace TreeFiles {

struct FolderItem {
    enum class Kind { File, Folder, Refused };
    Kind kind = Kind::File;
    std::string name;
    BuildFile file;       // a file's size, time and attributes; the walk gives the path
    std::string refusal;  // why an item that is neither a file nor a folder is not published
};

// Calls `visit` for every item of `folder` but "." and "..", in the order the system lists
// them, while the folder is open: the walk descends from inside `visit`. Throws
// PublishError when the folder or an item cannot be read.
void ForEachItem(const std::string& folder, const std::function<void(FolderItem&)>& visit);

}  // namespace TreeFiles
