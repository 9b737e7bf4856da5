#include "launcher/patch/compare/MakeFolders.h"

#include <vector>

#include "framework/CFileFind.h"
#include "launcher/patch/paths/FolderOfPath.h"
#include "launcher/patch/paths/GameFolderPath.h"

namespace {

bool IsExistingFolder(const std::string& path)
{
    CFileFind finder;
    if (!finder.FindFile(path))
        return false;
    finder.FindNextFile();
    return finder.IsDirectory();
}

// For data\map\town: data, data\map, data\map\town. A trailing backslash gives one more
// prefix ending with it. The second byte of a double-byte character may look like a
// backslash (0x5C); it never ends a prefix.
std::vector<std::string> FolderPrefixes(const std::string& path)
{
    std::vector<std::string> prefixes;
    for (const std::size_t separator : SeparatorPositions(path, IsAnsiLeadByte))
        prefixes.push_back(path.substr(0, separator));
    prefixes.push_back(path);
    return prefixes;
}

} // namespace

BOOL MakeFolders(const std::string& path)
{
    // Folders are made for files of the game folder only; a path reaching out of it
    // would create folders elsewhere on the machine.
    if (LeavesGameFolder(path))
        return FALSE;
    if (IsExistingFolder(path))
        return TRUE;
    for (const std::string& prefix : FolderPrefixes(path)) {
        // Most failures are folders that exist already; the final look-up tells.
        if (::CreateDirectoryA(prefix.c_str(), nullptr))
            ::SetFileAttributesA(prefix.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return IsExistingFolder(path) ? TRUE : FALSE;
}
