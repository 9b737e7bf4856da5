// The window a delta's frame uses: it must reach from the end of the new file back to the
// start of the old one, which zstd's patch-from mode puts just before it. Portable.
#pragma once

#include <cstdint>

namespace Delta {
// The smallest window (log 2) that spans `oldSize` + `newSize` bytes, at least zstd's
// smallest, at most 2^30 (what a 32-bit decoder accepts; Delta::WithinLimits keeps every
// pair below it).
int WindowLog(std::uint64_t oldSize, std::uint64_t newSize) noexcept;
// The largest window a decoder of ours accepts.
inline constexpr int kMaxWindowLog = 30;
} // namespace Delta
