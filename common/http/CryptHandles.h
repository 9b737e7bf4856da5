// Owners of the CryptoAPI handles used to take a certificate's thumbprint.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include "framework/system/UniqueHandle.h"

// Gives the owners below their empty value, validity test and release call; a hash must be
// destroyed before its provider is released, so declare the provider's owner first.
struct CryptProviderTraits {
    using Handle = HCRYPTPROV;
    static Handle Null() { return 0; }
    static bool IsValid(Handle h) { return h != 0; }
    static void Close(Handle h) { ::CryptReleaseContext(h, 0); }
};
using ScopedCryptProvider = UniqueHandle<CryptProviderTraits>;

struct CryptHashTraits {
    using Handle = HCRYPTHASH;
    // HCRYPTHASH is an integer type, not a pointer, so 0 means empty.
    static Handle Null() { return 0; }
    static bool IsValid(Handle h) { return h != 0; }
    static void Close(Handle h) { ::CryptDestroyHash(h); }
};
using ScopedCryptHash = UniqueHandle<CryptHashTraits>;
