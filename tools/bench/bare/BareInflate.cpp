/*
 * Unpacks the first entry of a ZIP archive in one forward pass: the fixed header gives method,
 * time, CRC and compressed size, then each piece is read, inflated or copied, added to a running
 * CRC and written. The small structs release the handles and the zlib state on each return path,
 * so both files are closed when the caller goes on to move or delete them. The piece buffers are
 * static, so two calls must not overlap.
 */
#include "BareInflate.h"

#include <cstdint>
#include <cstring>

#include <windows.h>
#include <zlib.h>

namespace {
constexpr DWORD kPiece = 16384;

// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 does not
// fit a signed int.
std::uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Handle {
    HANDLE h;
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
};

struct Inflater {
    z_stream stream{};
    // Set once inflateInit2 has succeeded, so a stored entry or a failed start never reaches
    // inflateEnd.
    bool ready = false;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

// The high word is the DOS date and the low word the time, both local, hence the step to UTC. Only
// the last-write time is changed.
bool SetEntryTime(HANDLE file, std::uint32_t dosDateTime)
{
    FILETIME local, utc;
    if (!::DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime), &local) ||
        !::LocalFileTimeToFileTime(&local, &utc))
        return false;
    return ::SetFileTime(file, nullptr, nullptr, &utc) != FALSE;
}
}  // namespace

bool BareInflate(const char* archive, const char* output)
{
    Handle in{::CreateFileA(archive, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE)
        return false;
    unsigned char header[30];
    DWORD got = 0;
    if (!::ReadFile(in.h, header, sizeof header, &got, nullptr) || got != sizeof header || Le32(header) != 0x04034B50)
        return false;
    const std::uint16_t method = Le16(header + 8);
    const std::uint32_t dosDateTime = Le32(header + 10);
    const std::uint32_t crc = Le32(header + 14);
    std::uint32_t compressedLeft = Le32(header + 18);
    // The name and extra field lie between header and data: lengths 12 and 0 put the data at
    // offset 42.
    const LONG skip = Le16(header + 26) + Le16(header + 28);
    if ((method != 0 && method != 8) || ::SetFilePointer(in.h, skip, nullptr, FILE_CURRENT) == INVALID_SET_FILE_POINTER)
        return false;

    // Opened only after the header has passed, because CREATE_ALWAYS empties an existing file. A
    // later failure leaves a partial output behind.
    Handle out{::CreateFileA(output, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (out.h == INVALID_HANDLE_VALUE)
        return false;
    Inflater inflater;
    if (method == 8) {
        // Negative window bits select raw deflate, as ZIP entries carry no zlib header.
        if (inflateInit2(&inflater.stream, -MAX_WBITS) != Z_OK)
            return false;
        inflater.ready = true;
    }
    static unsigned char input[kPiece], produced[kPiece];
    uLong sum = crc32(0, nullptr, 0);
    int result = Z_OK;
    while (compressedLeft > 0 && result != Z_STREAM_END) {
        // 40000 compressed bytes are read as 16384, 16384 and 7232.
        const DWORD chunk = compressedLeft < kPiece ? compressedLeft : kPiece;
        if (!::ReadFile(in.h, input, chunk, &got, nullptr) || got != chunk)
            return false;
        compressedLeft -= chunk;
        if (method == 0) {
            sum = crc32(sum, input, chunk);
            DWORD written = 0;
            if (!::WriteFile(out.h, input, chunk, &written, nullptr) || written != chunk)
                return false;
            continue;
        }
        z_stream& stream = inflater.stream;
        stream.next_in = input;
        stream.avail_in = chunk;
        do {
            stream.next_out = produced;
            stream.avail_out = kPiece;
            result = inflate(&stream, Z_SYNC_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                return false;
            const DWORD n = kPiece - stream.avail_out;
            sum = crc32(sum, produced, n);
            DWORD written = 0;
            if (n > 0 && (!::WriteFile(out.h, produced, n, &written, nullptr) || written != n))
                return false;
        } while (stream.avail_out == 0 || (stream.avail_in > 0 && result != Z_STREAM_END));
    }
    // The time is set after the last write, which would otherwise stamp the file anew.
    return sum == crc && SetEntryTime(out.h, dosDateTime);
}
