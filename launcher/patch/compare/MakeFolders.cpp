#include "launcher/patch/compare/MakeFolders.h"

#include <vector>

#include <windows.h>

#include "launcher/patch/paths/FolderOfPath.h"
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
