#include "common/delta/MappedView.h"

#include "framework/system/WinHandles.h"

ScopedView MapWholeFile(HANDLE file, unsigned long long size, bool writable)
{
    const DWORD high = static_cast<DWORD>(size >> 32);
    const DWORD low = static_cast<DWORD>(size);
    // The view keeps the mapping alive; its own handle can go at once.
    const ScopedHandle mapping(
        ::CreateFileMappingA(file, nullptr, writable ? PAGE_READWRITE : PAGE_READONLY, high, low, nullptr));
    if (!mapping)
        return ScopedView();
    return ScopedView(
        ::MapViewOfFile(mapping.Get(), writable ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size)));
}
