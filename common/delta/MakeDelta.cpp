#include "common/delta/MakeDelta.h"

#include "common/delta/DeltaLimits.h"
#include "common/delta/DeltaWindow.h"
#include "common/delta/ZstdContexts.h"

namespace {
// The hash table of the publisher's level for large inputs; larger prefixes raise it.
constexpr int kDefaultHashLog = 22;

bool Set(ZSTD_CCtx* context, ZSTD_cParameter parameter, int value)
{
    return !ZSTD_isError(ZSTD_CCtx_setParameter(context, parameter, value));
}
} // namespace

std::optional<std::vector<unsigned char>> MakeDelta(DeltaInput from, DeltaInput to, int level)
{
    if (!Delta::WithinLimits(from.size, to.size))
        return std::nullopt;
    ScopedCompressContext context(ZSTD_createCCtx());
    if (!context)
        return std::nullopt;
    ZSTD_CCtx* cctx = context.Get();
    // Long-distance matching finds the old file's runs however far back they lie; the
    // window reaches over both files.
    if (!Set(cctx, ZSTD_c_compressionLevel, level) ||
        !Set(cctx, ZSTD_c_windowLog, Delta::WindowLog(from.size, to.size)) ||
        !Set(cctx, ZSTD_c_enableLongDistanceMatching, 1) || !Set(cctx, ZSTD_c_checksumFlag, 1) ||
        !Set(cctx, ZSTD_c_contentSizeFlag, 1))
        return std::nullopt;
    // zstd's optimal parser (the high levels) finds little or nothing of a large prefix
    // through match tables of their default size, long-distance matching or not: an
    // 80 MiB pack with 64 KB changed came out at 35 MB, a 100 MB one as large as itself.
    // A hash table that reaches over the whole old file (2^(hashLog + 3) bytes) mends it;
    // 128 MB of it at the 256 MiB limit.
    const int prefixLog = Delta::WindowLog(from.size, 0);
    if (prefixLog - 3 > kDefaultHashLog && !Set(cctx, ZSTD_c_hashLog, prefixLog - 3))
        return std::nullopt;
    if (ZSTD_isError(ZSTD_CCtx_setPledgedSrcSize(cctx, to.size)) ||
        ZSTD_isError(ZSTD_CCtx_refPrefix(cctx, from.data, from.size)))
        return std::nullopt;
    std::vector<unsigned char> delta(ZSTD_compressBound(to.size));
    const std::size_t written = ZSTD_compress2(cctx, delta.data(), delta.size(), to.data, to.size);
    if (ZSTD_isError(written))
        return std::nullopt;
    delta.resize(written);
    return delta;
}
