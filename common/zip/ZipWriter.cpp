#include "common/zip/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "framework/system/CFile.h"
#include "common/zip/ZipFormat.h"
#include "publisher/PublishError.h"

namespace {

using namespace ZipFormat;

constexpr unsigned kPiece = 64 * 1024;
// Made by version 2.0 on MS-DOS, so that the external attributes are DOS attributes.
constexpr std::uint16_t kMadeBy = 20;
constexpr std::uint16_t kNeedsDeflate = 20;
constexpr std::uint16_t kNeedsStored = 10;

// Little-endian fields, appended to a record under construction.
class Record {
public:
    Record& U16(std::uint32_t v)
    {
        m_bytes.push_back(static_cast<unsigned char>(v));
        m_bytes.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    Record& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Record& Bytes(const std::string& s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    void WriteTo(CFile& file) const { file.Write(m_bytes.data(), static_cast<unsigned>(m_bytes.size())); }

private:
    std::vector<unsigned char> m_bytes;
};

struct EntryFields {
    std::uint16_t method = kStored;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
};

Record LocalHeader(const ArchiveSource& source, const EntryFields& entry)
{
    Record r;
    r.U32(kLocalHeaderSignature).U16(entry.method == kDeflated ? kNeedsDeflate : kNeedsStored).U16(0).U16(entry.method);
    r.U32(source.dosDateTime).U32(entry.crc).U32(entry.compressedSize).U32(entry.size);
    r.U16(static_cast<std::uint32_t>(source.storedName.size())).U16(0).Bytes(source.storedName);
    return r;
}

void FailChanged(const ArchiveSource& source)
{
    throw PublishError("Cannot publish \"" + source.path + "\": the file changed while it was being published.");
}

}  // namespace

struct ZipWriter::Buffers {
    z_stream stream{};
    std::vector<unsigned char> in = std::vector<unsigned char>(kPiece);
    std::vector<unsigned char> out = std::vector<unsigned char>(kPiece);

    Buffers()
    {
        // Raw deflate (no zlib header), as the reader's raw inflate expects.
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw PublishError("Cannot start the deflate compressor.");
    }
    ~Buffers() { deflateEnd(&stream); }
};

ZipWriter::ZipWriter() : m_buffers(std::make_unique<Buffers>()) {}

ZipWriter::~ZipWriter() = default;

ArchiveFacts ZipWriter::Write(const ArchiveSource& source, const std::string& archivePath,
                              const ReadProgress& progress)
{
    const std::uint64_t fixed = kLocalHeaderSize + kCentralRecordSize + 2 * source.storedName.size() + kEndRecordSize;
    if (fixed + source.size > std::numeric_limits<std::uint32_t>::max())
        throw PublishError("Cannot publish \"" + source.path + "\": its archive would pass 4 GiB.");

    Buffers& b = *m_buffers;
    CFile input(source.path, CFile::modeRead | CFile::shareDenyWrite);
    CFile archive(archivePath, CFile::modeCreate | CFile::modeWrite);

    // First pass: deflate while reading, with the header's CRC and sizes filled in after.
    EntryFields entry{kDeflated, 0, 0, source.size};
    LocalHeader(source, entry).WriteTo(archive);
    deflateReset(&b.stream);
    std::uint64_t read = 0;
    std::uint64_t written = 0;
    uLong crc = crc32(0, nullptr, 0);
    int flush = Z_NO_FLUSH;
    // Deflate is abandoned as soon as it cannot come out smaller than the file.
    while (flush != Z_FINISH && written < source.size) {
        const unsigned got = input.Read(b.in.data(), kPiece);
        read += got;
        if (read > source.size)
            FailChanged(source);
        crc = crc32(crc, b.in.data(), got);
        flush = got < kPiece ? Z_FINISH : Z_NO_FLUSH;
        b.stream.next_in = b.in.data();
        b.stream.avail_in = got;
        do {
            b.stream.next_out = b.out.data();
            b.stream.avail_out = kPiece;
            deflate(&b.stream, flush);
            const unsigned produced = kPiece - b.stream.avail_out;
            archive.Write(b.out.data(), produced);
            written += produced;
        } while (b.stream.avail_out == 0);
        if (progress && got > 0)
            progress(got);
    }

    const bool deflated = flush == Z_FINISH && written < source.size;
    if (deflated) {
        if (read != source.size)
            FailChanged(source);
        entry.crc = static_cast<std::uint32_t>(crc);
        entry.compressedSize = static_cast<std::uint32_t>(written);
        const Record sizes = Record().U32(entry.crc).U32(entry.compressedSize).U32(entry.size);
        archive.Seek(static_cast<std::int64_t>(kLocalCrcOffset), CFile::begin);
        sizes.WriteTo(archive);
        archive.Seek(0, CFile::end);
    } else {
        // Stored: the file once more, as it is. Its CRC is taken on the way.
        archive.Close();
        archive.Open(archivePath, CFile::modeCreate | CFile::modeWrite);
        input.SeekToBegin();
        const std::uint64_t reported = read;
        entry = {kStored, 0, source.size, source.size};
        LocalHeader(source, entry).WriteTo(archive);
        read = 0;
        crc = crc32(0, nullptr, 0);
        for (unsigned got = kPiece; got == kPiece;) {
            got = input.Read(b.in.data(), kPiece);
            read += got;
            if (read > source.size)
                FailChanged(source);
            crc = crc32(crc, b.in.data(), got);
            archive.Write(b.in.data(), got);
            if (progress && read > reported)
                progress(static_cast<std::uint32_t>(std::min<std::uint64_t>(got, read - reported)));
        }
        if (read != source.size)
            FailChanged(source);
        entry.crc = static_cast<std::uint32_t>(crc);
        archive.Seek(static_cast<std::int64_t>(kLocalCrcOffset), CFile::begin);
        Record().U32(entry.crc).WriteTo(archive);
        archive.Seek(0, CFile::end);
    }

    const auto directoryOffset =
        static_cast<std::uint32_t>(kLocalHeaderSize + source.storedName.size() + entry.compressedSize);
    Record central;
    central.U32(kCentralRecordSignature).U16(kMadeBy).U16(entry.method == kDeflated ? kNeedsDeflate : kNeedsStored);
    central.U16(0).U16(entry.method).U32(source.dosDateTime).U32(entry.crc).U32(entry.compressedSize).U32(entry.size);
    central.U16(static_cast<std::uint32_t>(source.storedName.size())).U16(0).U16(0).U16(0).U16(0);
    central.U32(source.attributes).U32(0).Bytes(source.storedName);
    central.WriteTo(archive);
    const auto directorySize = static_cast<std::uint32_t>(kCentralRecordSize + source.storedName.size());
    Record().U32(kEndRecordSignature).U16(0).U16(0).U16(1).U16(1).U32(directorySize).U32(directoryOffset).U16(0).WriteTo(archive);
    archive.Close();

    return {directoryOffset + directorySize + static_cast<std::uint32_t>(kEndRecordSize), entry.crc, deflated};
}
