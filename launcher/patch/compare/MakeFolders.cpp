#include "launcher/patch/compare/MakeFolders.h"

#include <vector>

#include <windows.h>

#include "launcher/patch/paths/GameFolderPath.h"

namespace {

// The folder's attributes, not a directory search: under Wine a search costs about thirty
// times as much, and every entry that joins the list asks. A name with a pattern in it
// names no folder, where a search would answer for whatever matches.
bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// For data\map\town: data, data\map, data\map\town. A trailing backslash gives one more
// prefix ending with it. The walk is byte-wise: in code page 949 no second byte of a
// double-byte character is a backslash.
std::vector<std::string> FolderPrefixes(const std::string& path)
{
    std::vector<std::string> prefixes;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] == '\\')
            prefixes.push_back(path.substr(0, i));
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
