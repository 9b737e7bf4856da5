// The reader of single-layer Paint Shop Pro images (major version 4 and later, 24 bits,
// uncompressed, one layer of four channels), the skin's fallback decoder. Portable: it
// reads through the framework's file class and writes into pixel memory that its caller
// provides, so that the Windows side can hand it a DIB section.
#pragma once

#include <cstdint>
#include <string>

// Results of ReadPspPixels.
inline constexpr int kPspOk = 0;
inline constexpr int kPspCannotOpen = -1000;
// Not a picture this reader takes: bit depth, compression, planes, layers or channel
// count other than required, a channel type above 3, or a size of zero or less or of
// more than kPspMaxPixelBytes.
inline constexpr int kPspUnsupported = -999;
inline constexpr int kPspBadSignature = -998;
inline constexpr int kPspOldVersion = -997;
// The blocks are not as the format has them (a marker or block id, a length that
// points past the end or short of what the block must hold), or the caller had no
// memory for the pixels.
inline constexpr int kPspBadStructure = -996;

// The largest picture read: width x height pixels of 4 bytes each.
inline constexpr std::uint64_t kPspMaxPixelBytes = 64ull << 20;

// Where the pixels go.
class PspPixelSink {
public:
    // Memory for width x height pixels of 4 bytes (blue, green, red, alpha), rows of
    // width x 4 bytes without gaps, bottom row first, filled with zeros; null when there
    // is none. Called at most once, after every size and type in the file was checked:
    // 0 < width, 0 < height, width x height x 4 <= kPspMaxPixelBytes.
    virtual std::uint8_t* PixelsFor(std::int32_t width, std::int32_t height) = 0;

protected:
    ~PspPixelSink() = default;
};

// Reads `fileName` (opened for reading, shared with other readers and writers) into the
// memory `sink` provides: channel type 0 (the transparency mask) to alpha, 1 red,
// 2 green, 3 blue. Returns kPspOk or one of the codes above; never throws. Channel data
// that the file ends short of stays zero.
int ReadPspPixels(const std::string& fileName, PspPixelSink& sink);
