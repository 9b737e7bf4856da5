// Writes the archive of one published file: a ZIP archive of one entry, the file under
// its stored name with its DOS time and attributes, deflated, or stored when deflate
// would not make it smaller. The launcher's reader takes exactly this: one disk, 32-bit
// sizes, no data descriptor, sizes and CRC in the local header as in the central record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct ArchiveSource {
    std::string path;          // the build file
    std::uint32_t size = 0;    // its size as listed; the file must still have it
    std::string storedName;    // code page 949
    std::uint32_t dosDateTime = 0;
    std::uint32_t attributes = 0;
};

struct ArchiveFacts {
    std::uint32_t archiveSize = 0;  // the download size
    std::uint32_t crc = 0;
    bool deflated = false;
};

class ZipWriter {
public:
    // Called after every piece read from the source, with that piece's size.
    using ReadProgress = std::function<void(std::uint32_t)>;

    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates `archivePath` (or empties it) and writes the archive of `source`. Throws
    // CFileException when a file cannot be read or written, PublishError when the source
    // no longer has its listed size or the archive would pass 4 GiB.
    ArchiveFacts Write(const ArchiveSource& source, const std::string& archivePath, const ReadProgress& progress);

private:
    struct Buffers;
    std::unique_ptr<Buffers> m_buffers;  // one deflate stream and its buffers for every archive
};
