#include "tests/unit/common/zip/FileFacts.h"

#include <stdexcept>

#include <windows.h>

namespace {
std::int64_t UnixSeconds(const FILETIME& time)
{
    const std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;
}
// Wine has nowhere to keep a creation time on the Unix file systems beneath it and reports
// another time in its place.
bool CreationTimeIsKept()
{
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll == nullptr || ::GetProcAddress(ntdll, "wine_get_version") == nullptr;
}
} // namespace

FileFacts ReadFileFacts(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        throw std::runtime_error("cannot examine " + path);
    FileFacts facts;
    facts.lastWrite = UnixSeconds(data.ftLastWriteTime);
    facts.lastAccess = UnixSeconds(data.ftLastAccessTime);
    if (CreationTimeIsKept())
        facts.creation = UnixSeconds(data.ftCreationTime);
    facts.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.attributes = data.dwFileAttributes;
    return facts;
}

void RemoveTestFile(const std::string& path)
{
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

void MakeTestFolder(const std::string& path)
{
    ::CreateDirectoryA(path.c_str(), nullptr);
}
