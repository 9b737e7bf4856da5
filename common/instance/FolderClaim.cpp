#include "common/instance/FolderClaim.h"

#include <string>

#include "common/instance/ClaimName.h"

namespace {

// What the claim carries: the holder's process id.
struct ClaimRecord {
    volatile LONG processId;
};

// The current folder as the file system compares it: full, long names, upper case.
std::u16string CurrentFolderKey()
{
    wchar_t current[MAX_PATH * 4] = {};
    const DWORD length = ::GetCurrentDirectoryW(MAX_PATH * 4, current);
    if (length == 0 || length >= MAX_PATH * 4)
        return {};
    wchar_t full[MAX_PATH * 4] = {};
    DWORD fullLength = ::GetLongPathNameW(current, full, MAX_PATH * 4);
    if (fullLength == 0 || fullLength >= MAX_PATH * 4)
        fullLength = static_cast<DWORD>(::lstrlenW(::lstrcpynW(full, current, MAX_PATH * 4)));
    ::CharUpperBuffW(full, fullLength);
    return std::u16string(reinterpret_cast<const char16_t*>(full), fullLength);
}

std::wstring CurrentClaimName()
{
    const std::string name = ClaimNameOf(CurrentFolderKey());
    return std::wstring(name.begin(), name.end());
}

}  // namespace

FolderClaim FolderClaim::ClaimCurrentFolder()
{
    ScopedHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ClaimRecord),
                                              CurrentClaimName().c_str()));
    if (!mapping)
        return FolderClaim(ScopedHandle(), true);
    if (::GetLastError() == ERROR_ALREADY_EXISTS)
        return FolderClaim(ScopedHandle(), false);
    if (void* view = ::MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, sizeof(ClaimRecord))) {
        ::InterlockedExchange(&static_cast<ClaimRecord*>(view)->processId, static_cast<LONG>(::GetCurrentProcessId()));
        ::UnmapViewOfFile(view);
    }
    return FolderClaim(std::move(mapping), true);
}

DWORD CurrentFolderHolder()
{
    ScopedHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, CurrentClaimName().c_str()));
    if (!mapping)
        return 0;
    DWORD holder = 0;
    if (const void* view = ::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, sizeof(ClaimRecord))) {
        holder = static_cast<DWORD>(static_cast<const ClaimRecord*>(view)->processId);
        ::UnmapViewOfFile(view);
    }
    // A claim made a moment ago may not carry its id yet; it is a claim all the same.
    return holder ? holder : static_cast<DWORD>(-1);
}
