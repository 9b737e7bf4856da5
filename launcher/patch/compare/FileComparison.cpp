#include "launcher/patch/compare/FileComparison.h"

#include "framework/CFileFind.h"
#include "launcher/patch/compare/LocalTime.h"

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
    // A pattern would make the search answer for some other file; no file name holds
    // one, so such a path names a file that is missing.
    if (localPath.find_first_of("*?") != std::string::npos)
        return false;
    CFileFind finder;
    if (!finder.FindFile(localPath))
        return false;
    finder.FindNextFile();
    // A folder in the file's place is not the file: the entry is fetched, and it is up
    // to the apply pass to fail on it.
    if (finder.IsDirectory())
        return false;

    CTime written;
    finder.GetLastWriteTime(written);
    // The list holds 32-bit sizes, so only the low 32 bits of the local size count.
    const auto size = static_cast<std::uint32_t>(finder.GetLength());
    if (size == listedSize && FileTimeMatchesListed(written.GetTime(), listedTime))
        return true;
    return IsCustomTheme(serverPath);
}
