// The description of one archive entry, as its central-directory record gives it.
#pragma once

#include <cstdint>

#include "framework/system/CTime.h"

// The record's 16-bit fields are widened to 32 bits and kept in the record's own order.
struct ZipEntryInfo {
    std::uint32_t versionMadeBy = 0;
    std::uint32_t versionNeeded = 0;
    std::uint32_t flags = 0;               // general purpose bit flag
    std::uint32_t method = 0;              // 0 stored, 8 deflate
    std::uint32_t dosDateTime = 0;         // time in the low 16 bits, date in the high 16 bits
    std::uint32_t crc = 0;                 // CRC-32 of the uncompressed data
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t nameLength = 0;
    std::uint32_t extraLength = 0;
    std::uint32_t commentLength = 0;
    std::uint32_t diskStart = 0;
    std::uint32_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;  // Windows file attributes for archives made there
    CTime modified;                        // dosDateTime as a local wall-clock time
};
