// Owners of the CNG (BCrypt) handles behind the SHA-256 and the signature check.
#pragma once

#include <windows.h>
#include <bcrypt.h>

#include "framework/system/UniqueHandle.h"

// Tells UniqueHandle how to treat an algorithm provider: null is the empty value, and closing goes
// through the matching BCrypt call. The traits for hashes and keys below differ only in handle
// type and closing call.
struct BCryptAlgorithmTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::BCryptCloseAlgorithmProvider(h, 0); }
};
using ScopedAlgorithm = UniqueHandle<BCryptAlgorithmTraits>;

struct BCryptHashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::BCryptDestroyHash(h); }
};
using ScopedHash = UniqueHandle<BCryptHashTraits>;

struct BCryptKeyTraits {
    using Handle = BCRYPT_KEY_HANDLE;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::BCryptDestroyKey(h); }
};
using ScopedKey = UniqueHandle<BCryptKeyTraits>;

// NTSTATUS is signed, and its error and warning codes have the top bit set, so they are negative.
// Zero and positive informational codes count as success.
inline bool Succeeded(NTSTATUS status) { return status >= 0; }
