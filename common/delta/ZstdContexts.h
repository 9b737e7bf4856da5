// Move-only owners of zstd's compression and decompression contexts. Portable.
#pragma once

#include <zstd.h>

#include "framework/system/UniqueHandle.h"

struct ZstdCompressTraits {
    using Handle = ZSTD_CCtx*;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ZSTD_freeCCtx(h); }
};
using ScopedCompressContext = UniqueHandle<ZstdCompressTraits>;

struct ZstdDecompressTraits {
    using Handle = ZSTD_DCtx*;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ZSTD_freeDCtx(h); }
};
using ScopedDecompressContext = UniqueHandle<ZstdDecompressTraits>;
