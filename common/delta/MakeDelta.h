// Making a delta: the new contents of a file as a zstd frame that refers to the old
// contents (zstd's patch-from mode: the old file is the frame's prefix). Portable; the
// publisher makes them.
//
// The frame records the new file's size and carries zstd's content checksum, so that a
// decoder given another old file, or a damaged frame, fails instead of writing a wrong
// file; the launcher checks the result's SHA-256 besides.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

struct DeltaInput {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// The delta from `from` to `to`; nothing when either is above Delta::kMaxFileBytes or
// zstd fails (out of memory). `level`: zstd's compression level.
std::optional<std::vector<unsigned char>> MakeDelta(DeltaInput from, DeltaInput to, int level);

// The level the publisher uses: slow to make, once per version, and small to fetch.
inline constexpr int kDeltaLevel = 19;
