#include "launcher/patch/compare/MakeFolders.h"

#include <vector>

#include <windows.h>

#include "common/paths/FolderOfPath.h"
#include "common/paths/GameFolderPath.h"

namespace {

// The folder's attributes, not a directory search: under Wine a search costs about thirty
// times as much, and every entry that joins the list asks. A name with a pattern in it
// names no folder, where a search would answer for whatever matches.
bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A new folder has no attributes but being one, unless it took some from where it lies
// (not indexed, for one); those go. Only then are they set: setting them costs an open
// and a close of the folder under Wine, ten times the look at them.
bool MakeOne(const std::string& path)
{
    if (!::CreateDirectoryA(path.c_str(), nullptr))
        return false;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY)) != 0)
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
}

// Makes `path` when it is missing, and first what it lies in when that is missing too:
// from the deepest folder up, so that a new folder in an existing one costs one call,
// where making every prefix in turn cost one a level, each as dear as a search under
// Wine. The second byte of a double-byte character may look like a backslash (0x5C);
// it never ends a prefix.
bool MakeMissing(const std::string& path)
{
    if (MakeOne(path))
        return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS)
        return IsExistingFolder(path);
    const std::vector<std::size_t> separators = SeparatorPositions(path, IsAnsiLeadByte);
    if (error != ERROR_PATH_NOT_FOUND || separators.empty() || separators.back() == 0 ||
        !MakeMissing(path.substr(0, separators.back())))
        return false;
    return MakeOne(path) || IsExistingFolder(path);
}

} // namespace

BOOL MakeFolders(const std::string& path)
{
    // Folders are made for files of the game folder only; a path reaching out of it
    // would create folders elsewhere on the machine.
    if (LeavesGameFolder(path))
        return FALSE;
    return IsExistingFolder(path) || MakeMissing(path) ? TRUE : FALSE;
}
