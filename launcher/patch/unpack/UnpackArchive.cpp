#include "launcher/patch/unpack/UnpackArchive.h"

#include <windows.h>

#include <vector>

#include "framework/CFile.h"
#include "launcher/patch/zip/CUnzipFile.h"
#include "launcher/patch/zip/CZipException.h"
#include "launcher/patch/paths/GameFolderPath.h"

namespace {

constexpr unsigned kPiece = 16384;
// Beside the output while it is being written; no game file carries this ending.
constexpr char kPartSuffix[] = ".kvlunzip";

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
    return std::string(name.data());
}

// Writes the current entry into `partPath`, checks its CRC and gives the file the
// entry's times and attributes.
void WriteEntry(CUnzipFile& zip, const std::string& partPath)
{
    ZipEntryInfo info;
    zip.GetEntryInfo(&info);
    CFile part(partPath, CFile::modeCreate | CFile::modeWrite);
    zip.OpenEntry();
    std::vector<char> buffer(kPiece);
    int n = 0;
    do {
        n = zip.ReadEntry(buffer.data(), kPiece);
        if (n > 0)
            part.Write(buffer.data(), static_cast<unsigned>(n));
    } while (n == static_cast<int>(kPiece));
    // Closing the entry that was read to its end runs the CRC test: a mismatch throws
    // here, before anything is put in place.
    zip.CloseEntry();
    zip.ApplyEntryStatus(part, info);
}

void RemoveFile(const std::string& path)
{
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

// Puts the finished part file in place of `outputPath`, which may be read-only.
bool Replace(const std::string& partPath, const std::string& outputPath)
{
    ::SetFileAttributesA(outputPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::MoveFileExA(partPath.c_str(), outputPath.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

} // namespace

UnpackOutcome UnpackFirstEntry(const std::string& archivePath)
{
    UnpackOutcome outcome{UnpackResult::fileError, {}, {}};
    std::string partPath;
    try {
        {
            CUnzipFile zip(archivePath);
            zip.FirstEntry();
            const std::string stored = StoredName(zip);
            outcome.outputPath = FolderOf(archivePath) + stored;
            if (stored.empty() || LeavesGameFolder(stored)) {
                outcome.result = UnpackResult::refusedName;
                return outcome;
            }
            partPath = outcome.outputPath + kPartSuffix;
            WriteEntry(zip, partPath);
            zip.CloseArchive();
        }
        if (!Replace(partPath, outcome.outputPath)) {
            RemoveFile(partPath);
            outcome.error = "Cannot replace \"" + outcome.outputPath + "\".";
            return outcome;
        }
        outcome.result = UnpackResult::written;
        return outcome;
    } catch (const CFileException& e) {
        if (!partPath.empty())
            RemoveFile(partPath);
        outcome.error = e.GetErrorMessage();
        return outcome;
    } catch (const CZipException&) {
        // The reader is gone by now, so neither file is held open.
        if (!partPath.empty())
            RemoveFile(partPath);
        RemoveFile(archivePath);
        throw;
    }
}
