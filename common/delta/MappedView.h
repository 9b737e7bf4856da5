// Owners of a file mapping and of a view of it. Windows only.
#pragma once

#include <windows.h>

#include "framework/system/UniqueHandle.h"

struct MappedViewTraits {
    using Handle = void*;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::UnmapViewOfFile(h); }
};
using ScopedView = UniqueHandle<MappedViewTraits>;

// The whole of the open file `file`, `size` bytes (above 0), mapped for reading or for
// writing. Null when the system refuses: not enough address space, for one.
ScopedView MapWholeFile(HANDLE file, unsigned long long size, bool writable);
