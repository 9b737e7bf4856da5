#include "launcher/patch/compare/FileComparison.h"

#include <windows.h>

#include "framework/system/CFileFind.h"
#include "framework/system/FileTime.h"
#include "common/patchinfo/LocalTime.h"

namespace {

// Theme files under a custom folder belong to the player once they exist: they are
// fetched only when missing.
bool IsCustomTheme(const std::string& serverPath)
{
    return serverPath.find("Custom") != std::string::npos && serverPath.find("Theme") != std::string::npos;
}

} // namespace

bool IsLocalFileCurrent(const std::string& localPath, const std::string& serverPath, std::uint32_t listedSize,
                        std::int64_t listedTime)
{
    return CompareLocalFile(localPath, serverPath, listedSize, listedTime) == LocalCopy::current;
}

LocalCopy CompareLocalFile(const std::string& localPath, const std::string& serverPath, std::uint32_t listedSize,
                           std::int64_t listedTime)
{
    // No file name holds a pattern, so such a path names no file; a path too long for a
    // search is not found either way. Both are fetched, and what lies there is not
    // looked at: neither is told absent.
    if (localPath.find_first_of("*?") != std::string::npos || localPath.empty() ||
        localPath.size() > CFileFind::MaxPathLength)
        return LocalCopy::stale;
    // The file's own attributes answer with its size and time, as a search of its folder
    // would, in one call without a search handle: under Wine a directory search costs
    // five to ten times as much, once for every listed file.
    WIN32_FILE_ATTRIBUTE_DATA found;
    if (!::GetFileAttributesExA(localPath.c_str(), GetFileExInfoStandard, &found)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LocalCopy::absent : LocalCopy::stale;
    }
    // A folder in the file's place is not the file: the entry is fetched, and it is up
    // to the apply pass to fail on it.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return LocalCopy::stale;

    const CTime written = CTimeFromFileTime(
        (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime);
    // The list holds 32-bit sizes, so only the low 32 bits of the local size count.
    const auto size = static_cast<std::uint32_t>(found.nFileSizeLow);
    if (size == listedSize && FileTimeMatchesListed(written.GetTime(), listedTime))
        return LocalCopy::current;
    return IsCustomTheme(serverPath) ? LocalCopy::current : LocalCopy::stale;
}
