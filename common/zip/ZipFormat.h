// The fixed numbers of the ZIP format that the archive reader and the publisher's writer
// both rely on: record signatures and sizes, field offsets, methods and flags. Only the
// subset these archives use: one disk, 32-bit sizes, stored or deflated entries.
#pragma once

#include <cstdint>

namespace ZipFormat {

// Signatures, as the low-byte-first 32-bit field that opens each record.
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralRecordSignature = 0x02014B50;
constexpr std::uint32_t kEndRecordSignature = 0x06054B50;

// The fixed part of each record; names, extra fields and comments follow it.
constexpr std::uint32_t kLocalHeaderSize = 30;
constexpr std::uint32_t kCentralRecordSize = 46;
constexpr std::uint32_t kEndRecordSize = 22;

// Where the local header's CRC lies, followed by the compressed and uncompressed sizes.
constexpr std::uint32_t kLocalCrcOffset = 14;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Bit 3 of the flags: CRC and sizes follow the data, so the central record's govern.
constexpr std::uint16_t kSizesAfterData = 0x08;

}  // namespace ZipFormat
