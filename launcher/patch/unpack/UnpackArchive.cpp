#include "launcher/patch/unpack/UnpackArchive.h"

#include <windows.h>

#include <vector>

#include "framework/CFile.h"
#include "framework/FileReplace.h"
#include "launcher/patch/paths/GameFolderPath.h"
#include "launcher/patch/zip/CUnzipFile.h"
#include "launcher/patch/zip/CZipException.h"

namespace {

constexpr unsigned kPiece = 16384;

// The drive and folder of `path`, with the separator that ends it ("" for a bare name).
// Walked character by character in the ANSI code page, so that the second byte of a
// double-byte character never counts as a separator.
std::string FolderOf(const std::string& path)
{
    const char* begin = path.c_str();
    const char* end = begin;
    for (const char* p = begin; *p; p = ::CharNextA(p))
        if (*p == '\\' || *p == '/' || *p == ':')
            end = p + 1;
    return std::string(begin, end);
}

std::string StoredName(CUnzipFile& zip)
{
    ZipEntryInfo info;
    zip.GetEntryInfo(&info);
    std::vector<char> name(info.nameLength + 1, '\0');
    zip.GetEntryInfo(nullptr, name.data(), info.nameLength + 1);
    return std::string(name.data(), info.nameLength);
}

// The file Windows makes of a name: absolute, "." and ".." taken, either slash, trailing
// dots and blanks of each component dropped. "" when it cannot say.
std::string Resolved(const std::string& path)
{
    char full[MAX_PATH * 2];
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return {};
    return std::string(full, length);
}

// Whether two names are one file for Windows, whose file names ignore case.
bool SameFile(const std::string& a, const std::string& b)
{
    const std::string left = Resolved(a);
    const std::string right = Resolved(b);
    return !left.empty() && !right.empty() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, left.c_str(), -1, right.c_str(), -1) == CSTR_EQUAL;
}

// The working file beside the listed one: it goes on every way out unless it was put
// in place, also when a memory exception ends the unpacking.
class PartFile {
public:
    explicit PartFile(std::string path) : m_path(std::move(path)) { DeleteFileAnyway(m_path); }
    ~PartFile()
    {
        if (!m_placed)
            DeleteFileAnyway(m_path);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const std::string& Path() const noexcept { return m_path; }
    void Placed() noexcept { m_placed = true; }

private:
    std::string m_path;
    bool m_placed = false;
};

// Writes the current entry into `partPath`, checks its CRC and gives the file the
// entry's times and attributes. The count of bytes written.
std::uint64_t WriteEntry(CUnzipFile& zip, const ZipEntryInfo& info, const std::string& partPath)
{
    CFile part(partPath, CFile::modeCreate | CFile::modeWrite);
    zip.OpenEntry();
    std::vector<char> buffer(kPiece);
    std::uint64_t written = 0;
    int n = 0;
    do {
        n = zip.ReadEntry(buffer.data(), kPiece);
        if (n > 0) {
            part.Write(buffer.data(), static_cast<unsigned>(n));
            written += static_cast<unsigned>(n);
        }
    } while (n == static_cast<int>(kPiece));
    // Closing the entry that was read to its end runs the CRC test: a mismatch throws
    // here, before anything is put in place.
    zip.CloseEntry();
    zip.ApplyEntryStatus(part, info);
    return written;
}

} // namespace

UnpackOutcome UnpackFirstEntry(const std::string& archivePath, const std::string& listedPath,
                               std::uint32_t listedSize)
{
    UnpackOutcome outcome{UnpackResult::fileError, listedPath, {}};
    PartFile part(listedPath + kUnpackPartSuffix);
    try {
        {
            CUnzipFile zip(archivePath);
            zip.FirstEntry();
            const std::string stored = StoredName(zip);
            const std::string output = FolderOf(archivePath) + stored;
            if (stored.empty() || LeavesGameFolder(stored) || SameFile(output, archivePath) ||
                !SameFile(output, listedPath)) {
                outcome.outputPath = output;
                outcome.result = UnpackResult::refusedName;
                return outcome;
            }
            ZipEntryInfo info;
            zip.GetEntryInfo(&info);
            if (info.uncompressedSize != listedSize) {
                outcome.result = UnpackResult::wrongSize;
                return outcome;
            }
            if (WriteEntry(zip, info, part.Path()) != listedSize) {
                outcome.result = UnpackResult::wrongSize;
                return outcome;
            }
            zip.CloseArchive();
        }
        ReplaceFileWith(part.Path(), listedPath);
        part.Placed();
        outcome.result = UnpackResult::written;
        return outcome;
    } catch (const CFileException& e) {
        outcome.error = e.GetErrorMessage();
        return outcome;
    } catch (const CZipException&) {
        // The reader is gone by now, so neither file is held open.
        DeleteFileAnyway(part.Path());
        DeleteFileAnyway(archivePath);
        throw;
    }
}
