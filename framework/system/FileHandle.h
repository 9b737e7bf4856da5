// The owner of the open file that CFile holds: a kernel file handle on Windows, a file
// descriptor on the host.
//
// This header is part of the portable file class, so it does not include <windows.h>:
// that header's macros (GetCurrentTime, CreateFile, DeleteFile, ...) would rename
// members of portable classes in every unit that includes CFile.h. On Windows the
// traits below behave exactly like KernelHandleTraits (ScopedHandle); the backend
// checks that the handle type is HANDLE.
#pragma once

#include <cstdint>

#include "framework/system/UniqueHandle.h"

#ifdef _WIN32

struct FileHandleTraits {
    using Handle = void*;  // HANDLE
    static Handle Null() noexcept { return nullptr; }
    // CreateFile reports failure with INVALID_HANDLE_VALUE, (HANDLE)-1.
    static bool IsValid(Handle h) noexcept
    {
        return h != nullptr && reinterpret_cast<std::intptr_t>(h) != -1;
    }
    static void Close(Handle h) noexcept;  // CloseHandle
};

#else

struct FileHandleTraits {
    using Handle = int;  // file descriptor
    static Handle Null() noexcept { return -1; }
    static bool IsValid(Handle fd) noexcept { return fd >= 0; }
    static void Close(Handle fd) noexcept;  // close
};

#endif

using FileHandle = UniqueHandle<FileHandleTraits>;
