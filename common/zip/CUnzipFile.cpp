#include "common/zip/CUnzipFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>

#include <zlib.h>

#include "framework/system/CException.h"
#include "common/zip/CZipException.h"
#include "common/zip/DosDateTime.h"
#include "common/zip/EntryReadState.h"
#include "common/zip/RecordFields.h"
#include "common/zip/ZipFormat.h"

namespace {

using namespace ZipFormat;

// The end record's signature as the backward scan meets it in the file, low byte first.
constexpr unsigned char kEndRecordBytes[4] = {
    static_cast<unsigned char>(kEndRecordSignature), static_cast<unsigned char>(kEndRecordSignature >> 8),
    static_cast<unsigned char>(kEndRecordSignature >> 16), static_cast<unsigned char>(kEndRecordSignature >> 24)};

// The end record is looked for in the last 65535 bytes only, so a comment of more than
// 65513 bytes hides it. Blocks overlap by 4 bytes, so that a signature across a boundary
// is seen.
constexpr std::uint64_t kScanWindow = 65535;
constexpr std::uint32_t kScanBlock = 1028;
constexpr std::uint64_t kScanStep = 1024;

// Offsets in these archives are 32-bit; nothing beyond can belong to one.
constexpr std::uint64_t kLargestOffset = 0xFFFFFFFFu;

// Running out of memory is the framework's memory exception, as everywhere else.
std::unique_ptr<EntryReadState> NewReadState()
{
    try {
        return std::make_unique<EntryReadState>();
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

} // namespace

CUnzipFile::CUnzipFile(const std::string& archivePath)
{
    m_pArchiveFile = &m_archiveFile;
    OpenArchive(archivePath);
}

CUnzipFile::~CUnzipFile()
{
    // No CRC test and no inflateEnd here: the base frees whatever zlib still holds.
    m_readState.reset();
    m_archiveFile.Abort();
}

void CUnzipFile::OpenArchive(const std::string& archivePath)
{
    if (HasOpenArchive())
        return;
    CFileException error;
    if (!m_archiveFile.Open(archivePath, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
    try {
        ReadLayout();
    } catch (...) {
        // A reader without a readable layout holds no archive.
        m_archiveFile.Abort();
        throw;
    }
}

void CUnzipFile::ReadLayout()
{
    const std::uint64_t found = FindEndRecord();
    if (found > kLargestOffset)
        RaiseZipError(kBadZipFile);

    RecordFields<kEndRecordSize> record;
    ReadRecord(found, record.data(), record.size());
    record.U32(); // the signature, matched by the scan
    const std::uint16_t disk = record.U16();
    const std::uint16_t directoryDisk = record.U16();
    const std::uint16_t entriesOnDisk = record.U16();
    const std::uint16_t entriesTotal = record.U16();
    const std::uint32_t directorySize = record.U32();
    const std::uint32_t directoryOffset = record.U32();
    const std::uint16_t commentLength = record.U16();

    if (entriesTotal != entriesOnDisk || disk != 0 || directoryDisk != 0)
        RaiseZipError(kBadZipFile);
    // Summed without wrapping: a directory that reaches past the end record does not fit.
    const std::uint64_t directoryEnd = std::uint64_t(directoryOffset) + directorySize;
    if (found < directoryEnd)
        RaiseZipError(kBadZipFile);

    m_nEntryCount = entriesOnDisk;
    m_nDirectorySize = directorySize;
    m_nDirectoryOffset = directoryOffset;
    m_nArchiveCommentLength = commentLength;
    m_nPrefixSize = static_cast<std::uint32_t>(found - directoryEnd);
    m_nEndRecordPos = static_cast<std::uint32_t>(found);
    FirstEntry();
}

std::uint64_t CUnzipFile::FindEndRecord()
{
    const std::uint64_t size = m_archiveFile.GetLength();
    const std::uint64_t window = std::min(kScanWindow, size);
    std::array<unsigned char, kScanBlock> block;

    std::uint64_t distance = 4;
    while (distance < window) {
        distance = std::min(distance + kScanStep, window);
        const std::uint64_t readPos = size - distance;
        const auto wanted = static_cast<unsigned>(std::min<std::uint64_t>(kScanBlock, size - readPos));
        SeekTo(readPos);
        const unsigned got = m_archiveFile.Read(block.data(), wanted);
        // Backwards, so that the signature nearest the end of the file wins.
        for (unsigned end = got; end >= 4; --end) {
            const unsigned at = end - 4;
            if (std::memcmp(&block[at], kEndRecordBytes, 4) == 0) {
                // An end record at the very start leaves no room for any entry.
                if (readPos + at == 0)
                    RaiseZipError(kBadZipFile);
                return readPos + at;
            }
        }
    }
    RaiseZipError(kBadZipFile);
}

void CUnzipFile::FirstEntry()
{
    if (!HasOpenArchive())
        RaiseZipError(kParamError);
    m_bCurrentValid = 0;
    m_nCurrentIndex = 0;
    m_nCurrentRecordOffset = m_nDirectoryOffset;
    ReadCurrentRecord();
    m_bCurrentValid = 1;
}

bool CUnzipFile::NextEntry()
{
    // entryCount may be 0 in a crafted end record: never walk past the count.
    if (!m_bCurrentValid || m_nCurrentIndex + std::uint64_t(1) >= m_nEntryCount)
        return false;
    const std::uint64_t next = std::uint64_t(m_nCurrentRecordOffset) + kCentralRecordSize +
                               m_currentInfo.nameLength + m_currentInfo.extraLength +
                               m_currentInfo.commentLength;
    if (next > kLargestOffset)
        RaiseZipError(kBadZipFile);
    m_bCurrentValid = 0;
    ++m_nCurrentIndex;
    m_nCurrentRecordOffset = static_cast<std::uint32_t>(next);
    ReadCurrentRecord();
    m_bCurrentValid = 1;
    return true;
}

void CUnzipFile::ReadCurrentRecord()
{
    m_nCurrentLocalHeaderOffset = ReadCentralRecord(m_nCurrentRecordOffset, m_currentInfo,
                                                    nullptr, 0, nullptr, 0, nullptr, 0);
}

void CUnzipFile::GetEntryInfo(ZipEntryInfo* info, char* name, std::uint32_t nameSize,
                              void* extra, std::uint32_t extraSize,
                              char* comment, std::uint32_t commentSize)
{
    if (!m_bCurrentValid)
        RaiseZipError(kParamError);
    ZipEntryInfo scratch;
    ReadCentralRecord(m_nCurrentRecordOffset, info != nullptr ? *info : scratch,
                      name, nameSize, extra, extraSize, comment, commentSize);
}

std::uint32_t CUnzipFile::ReadCentralRecord(std::uint32_t recordOffset, ZipEntryInfo& info,
                                            char* name, std::uint32_t nameSize,
                                            void* extra, std::uint32_t extraSize,
                                            char* comment, std::uint32_t commentSize)
{
    const std::uint64_t recordPos = std::uint64_t(recordOffset) + m_nPrefixSize;
    RecordFields<kCentralRecordSize> record;
    ReadRecord(recordPos, record.data(), record.size());
    if (record.U32() != kCentralRecordSignature)
        RaiseZipError(kBadZipFile);

    info.versionMadeBy = record.U16();
    info.versionNeeded = record.U16();
    info.flags = record.U16();
    info.method = record.U16();
    info.dosDateTime = record.U32();
    info.modified = DosDateTimeToTime(info.dosDateTime);
    info.crc = record.U32();
    info.compressedSize = record.U32();
    info.uncompressedSize = record.U32();
    info.nameLength = record.U16();
    info.extraLength = record.U16();
    info.commentLength = record.U16();
    info.diskStart = record.U16();
    info.internalAttributes = record.U16();
    info.externalAttributes = record.U32();
    const std::uint32_t localHeaderOffset = record.U32();

    // Name, extra field and comment follow in this order; only what a buffer asks for is read.
    std::uint64_t partPos = recordPos + kCentralRecordSize;
    CopyVariablePart(partPos, info.nameLength, name, nameSize, true);
    partPos += info.nameLength;
    CopyVariablePart(partPos, info.extraLength, extra, extraSize, false);
    partPos += info.extraLength;
    CopyVariablePart(partPos, info.commentLength, comment, commentSize, true);
    return localHeaderOffset;
}

void CUnzipFile::CopyVariablePart(std::uint64_t position, std::uint32_t length,
                                  void* buffer, std::uint32_t size, bool terminated)
{
    if (buffer == nullptr || size == 0)
        return;
    const std::uint32_t count = std::min(length, size);
    if (count > 0) {
        SeekTo(position);
        ReadBytes(buffer, count);
    }
    // A text that fills its buffer stays unterminated; the caller sized it.
    if (terminated && length < size)
        static_cast<char*>(buffer)[length] = '\0';
}

std::uint64_t CUnzipFile::CheckLocalHeader()
{
    RecordFields<kLocalHeaderSize> header;
    ReadRecord(std::uint64_t(m_nCurrentLocalHeaderOffset) + m_nPrefixSize, header.data(), header.size());
    const std::uint32_t signature = header.U32();
    header.U16(); // version needed
    const std::uint16_t flags = header.U16();
    const std::uint16_t method = header.U16();
    header.U32(); // time and date: the central record's are the ones applied
    const std::uint32_t crc = header.U32();
    const std::uint32_t compressedSize = header.U32();
    const std::uint32_t uncompressedSize = header.U32();
    const std::uint16_t nameLength = header.U16();
    const std::uint16_t extraLength = header.U16();

    const ZipEntryInfo& central = m_currentInfo;
    bool agrees = signature == kLocalHeaderSignature && method == central.method &&
                  (method == kStored || method == kDeflated) && nameLength == central.nameLength;
    if ((flags & kSizesAfterData) == 0)
        agrees = agrees && crc == central.crc && compressedSize == central.compressedSize &&
                 uncompressedSize == central.uncompressedSize;
    if (!agrees)
        RaiseZipError(kBadZipFile);
    return std::uint64_t(m_nCurrentLocalHeaderOffset) + kLocalHeaderSize + nameLength + extraLength;
}

void CUnzipFile::OpenEntry()
{
    if (!m_bCurrentValid)
        RaiseZipError(kParamError);
    CloseEntry();
    const std::uint64_t dataStart = CheckLocalHeader();
    // Stored data is its own size: two sizes that differ tell of data past the end, or of
    // data missing, and either way of a damaged archive.
    if (m_currentInfo.method == kStored && m_currentInfo.compressedSize != m_currentInfo.uncompressedSize)
        RaiseZipError(kBadZipFile);

    std::unique_ptr<EntryReadState> state = NewReadState();
    state->expectedCrc = m_currentInfo.crc;
    state->method = m_currentInfo.method;
    state->prefixSize = m_nPrefixSize;
    if (state->method == kDeflated) {
        InstallAllocationHooks(state->stream);
        // Raw deflate: an entry's data carries no zlib header.
        const int result = inflateInit2(&state->stream, -MAX_WBITS);
        if (result == Z_OK)
            state->inflaterReady = true;
        else
            CheckInflateResult(result);
    }
    state->compressedLeft = m_currentInfo.compressedSize;
    state->uncompressedLeft = m_currentInfo.uncompressedSize;
    state->dataPos = dataStart;
    state->stream.avail_in = 0;
    m_readState = std::move(state);
}

int CUnzipFile::ReadEntry(void* buffer, unsigned count)
{
    if (!m_readState)
        RaiseZipError(kParamError);
    if (count == 0 || buffer == nullptr)
        return 0;

    EntryReadState& state = *m_readState;
    z_stream& stream = state.stream;
    stream.next_out = static_cast<Bytef*>(buffer);
    stream.avail_out = std::min({count, state.uncompressedLeft, static_cast<unsigned>(INT_MAX)});
    unsigned delivered = 0;

    while (stream.avail_out > 0) {
        if (stream.avail_in == 0 && state.compressedLeft > 0)
            FillInput(state);

        if (state.method == kStored) {
            // Stored data that ends before its size would leave the caller waiting forever.
            if (stream.avail_in == 0)
                RaiseZipError(kBadZipFile);
            const unsigned n = std::min(stream.avail_out, stream.avail_in);
            std::memcpy(stream.next_out, stream.next_in, n);
            state.crc = static_cast<std::uint32_t>(crc32(state.crc, stream.next_out, n));
            stream.next_in += n;
            stream.avail_in -= n;
            stream.next_out += n;
            stream.avail_out -= n;
            state.uncompressedLeft -= n;
            delivered += n;
            continue;
        }

        Bytef* const produced = stream.next_out;
        const unsigned roomBefore = stream.avail_out;
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        const unsigned n = roomBefore - stream.avail_out;
        state.crc = static_cast<std::uint32_t>(crc32(state.crc, produced, n));
        state.uncompressedLeft -= n;
        delivered += n;
        if (result == Z_STREAM_END) {
            // A stream shorter than the entry's size must not pass for the whole entry.
            if (state.uncompressedLeft != 0)
                RaiseZipError(kBadZipFile);
            state.streamEnded = true;
            return static_cast<int>(delivered);
        }
        // Z_BUF_ERROR here means the compressed data ran out before the stream ended.
        CheckInflateResult(result);
    }
    if (state.method == kDeflated && state.uncompressedLeft == 0 && !state.streamEnded)
        ExpectStreamEnd(state);
    return static_cast<int>(delivered);
}

void CUnzipFile::ExpectStreamEnd(EntryReadState& state)
{
    // Every declared byte has been delivered: the stream must end here. One more byte of
    // output means the data runs past the entry's size (a bomb that lies about it).
    z_stream& stream = state.stream;
    Bytef spare = 0;
    for (;;) {
        if (stream.avail_in == 0 && state.compressedLeft > 0)
            FillInput(state);
        stream.next_out = &spare;
        stream.avail_out = 1;
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END && stream.avail_out == 1) {
            state.streamEnded = true;
            return;
        }
        if (stream.avail_out == 0 || result == Z_STREAM_END)
            RaiseZipError(kBadZipFile);
        // No output and no end: the input ran out (Z_BUF_ERROR) or the data is corrupt.
        CheckInflateResult(result);
        if (stream.avail_in == 0 && state.compressedLeft == 0)
            RaiseZipError(kBadZipFile);
    }
}

void CUnzipFile::FillInput(EntryReadState& state)
{
    const std::uint32_t chunk = std::min(EntryReadState::kInputSize, state.compressedLeft);
    SeekTo(state.dataPos + state.prefixSize);
    // Data that the archive does not hold in full is a damaged archive, never stale bytes.
    ReadBytes(state.input.data(), chunk);
    state.dataPos += chunk;
    state.compressedLeft -= chunk;
    state.stream.next_in = state.input.data();
    state.stream.avail_in = chunk;
}

void CUnzipFile::CloseEntry()
{
    if (!m_readState)
        return;
    EntryReadState& state = *m_readState;
    // Only an entry read to its end can be judged; the state stays for the caller to see.
    if (state.uncompressedLeft == 0 && state.crc != state.expectedCrc)
        RaiseZipError(kCrcError);
    if (state.inflaterReady)
        inflateEnd(&state.stream);
    m_readState.reset();
}

void CUnzipFile::CloseArchive()
{
    if (!HasOpenArchive())
        return;
    CloseEntry();
    m_bCurrentValid = 0;
    m_archiveFile.Close();
}

void CUnzipFile::ApplyEntryStatus(CFile& output, const ZipEntryInfo& info)
{
    // Times and attributes go through the handle that wrote the file: opening it again by
    // its path would cost another open and close per extracted file. Nothing is written
    // after them, so closing keeps them.
    const CTime now = CTime::Now();
    output.SetTimesAndAttributes(now, now, info.modified, info.externalAttributes);
    output.Close();
}

void CUnzipFile::SeekTo(std::uint64_t position)
{
    m_archiveFile.Seek(static_cast<std::int64_t>(position), CFile::begin);
}

void CUnzipFile::ReadBytes(void* buffer, std::uint32_t count)
{
    // Whatever the archive promises beyond its end makes it a damaged archive.
    if (m_archiveFile.Read(buffer, count) != count)
        RaiseZipError(kBadZipFile);
}

void CUnzipFile::ReadRecord(std::uint64_t position, unsigned char* record, std::uint32_t size)
{
    SeekTo(position);
    ReadBytes(record, size);
}
