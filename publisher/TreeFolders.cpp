/*
 * Derives a tree's folders and information paths from the document root and the built-in base
 * path, and turns the first refused item of a listing into an error.
 */
#include "publisher/TreeFolders.h"

#include "common/config/PatchConfig.h"
#include "publisher/PublishError.h"
#include "publisher/TreeFiles.h"

TreeFolders FoldersOf(const std::string& root)
{
    std::string base = BuiltInPatchConfig().basePath;
    // With "a/b/" the suffixes would name folders inside the tree, not beside it.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string tree = root + "/" + base;
    return {tree, tree + ".publishing", tree + ".previous"};
}

std::string InfoPath(const std::string& base, std::string_view name)
{
    return base + "/" + kPatchInfoFolder + std::string(name);
}

std::vector<BuildFile> FilesOfTree(const std::string& folder)
{
    std::vector<std::string> refusals;
    std::vector<BuildFile> files = TreeFiles::ListFiles(folder, refusals);
    if (!refusals.empty())
        throw PublishError(refusals.front());
    return files;
}
