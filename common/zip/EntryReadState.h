// What the reader keeps while one entry is open.
#pragma once

#include <array>
#include <cstdint>

#include <zlib.h>

struct EntryReadState {
    // Entry data moves from the archive through this buffer, a piece at a time.
    static constexpr std::uint32_t kInputSize = 16384;

    std::array<Bytef, kInputSize> input;
    z_stream stream{};               // also the cursor over input and the caller's buffer for stored entries
    std::uint64_t dataPos = 0;       // next compressed byte, relative to the archive proper
    bool inflaterReady = false;      // inflateInit2 succeeded, so inflateEnd is owed
    bool streamEnded = false;        // inflate reported the end of the deflate stream
    std::uint32_t crc = 0;           // CRC-32 of every byte delivered so far
    std::uint32_t expectedCrc = 0;
    std::uint32_t compressedLeft = 0;   // not yet read from the archive
    std::uint32_t uncompressedLeft = 0; // not yet delivered to the caller
    std::uint32_t method = 0;
    std::uint32_t prefixSize = 0;
};
