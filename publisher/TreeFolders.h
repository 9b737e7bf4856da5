// Where a publishing run finds the published tree below the server's document root, and
// where it writes the new one before it is swapped in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publisher/BuildFile.h"

struct TreeFolders {
    std::string base;     // the published tree
    std::string staging;  // the new one while it is written
    std::string parked;   // the previous one during the swap (Windows)
};

// The folders of the tree below the document root `root` (the server folder of the build).
TreeFolders FoldersOf(const std::string& root);

// The path of the information file `name` in the tree at `base`.
std::string InfoPath(const std::string& base, std::string_view name);

// Every file below `folder` of a published tree (its objects, its statements), relative
// to it. Throws PublishError for what no run writes there: a link to a folder, a device.
std::vector<BuildFile> FilesOfTree(const std::string& folder);
