// How large a file may be and still be patched by a delta. Portable.
//
// Applying a delta needs the whole old file and the whole new one in the address space
// at once (both are mapped, neither is copied into the heap), and a 32-bit process has
// 2 GiB of it, shared with everything else the launcher holds. A file above the limit on
// either side gets no delta: the publisher makes none, and the launcher fetches its
// archive.
#pragma once

#include <cstdint>

namespace Delta {
inline constexpr std::uint64_t kMaxFileBytes = 256u << 20;

// True when a delta from a file of `oldSize` bytes to one of `newSize` bytes is made and
// applied.
constexpr bool WithinLimits(std::uint64_t oldSize, std::uint64_t newSize) noexcept
{
    return oldSize <= kMaxFileBytes && newSize <= kMaxFileBytes;
}
} // namespace Delta
