// Fuzz target of the ZIP reader: the fuzzer's bytes are an archive on disk; the reader
// opens it, walks every entry and reads each to its end, as the launcher reads one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/system/CException.h"
#include "common/zip/CUnzipFile.h"

namespace {

const std::string& ArchivePath()
{
    static const std::string path = "fuzz-" + std::to_string(::getpid()) + ".zip";
    return path;
}

bool WriteArchive(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void ReadCurrentEntry(CUnzipFile& reader, std::vector<char>& buffer)
{
    ZipEntryInfo info;
    reader.GetEntryInfo(&info);
    std::vector<char> name(info.nameLength + 1), extra(info.extraLength), comment(info.commentLength + 1);
    reader.GetEntryInfo(nullptr, name.data(), info.nameLength + 1,
                        extra.data(), info.extraLength, comment.data(), info.commentLength + 1);
    reader.OpenEntry();
    const auto size = static_cast<int>(buffer.size());
    while (reader.ReadEntry(buffer.data(), static_cast<unsigned>(size)) == size) {
    }
    reader.CloseEntry();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteArchive(data, size))
        std::abort();
    std::vector<char> buffer(16384);
    try {
        CUnzipFile reader(ArchivePath());
        do {
            try {
                ReadCurrentEntry(reader, buffer);
            } catch (const CException&) {
                // A damaged entry; the ones after it are read all the same.
            }
        } while (reader.NextEntry());
        reader.CloseArchive();
    } catch (const CException&) {
        // A damaged archive is an expected outcome, not a finding.
    }
    return 0;
}
