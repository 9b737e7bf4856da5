#include "launcher/patch/unpack/UnpackArchive.h"

#include <windows.h>

#include <vector>

#include "framework/CFile.h"
#include "framework/FileReplace.h"
#include "framework/StagedFile.h"
#include "launcher/patch/zip/CUnzipFile.h"
#include "launcher/patch/zip/CZipException.h"
#include "launcher/patch/paths/FolderOfPath.h"
#include "launcher/patch/paths/GameFolderPath.h"

namespace {

constexpr unsigned kPiece = 16384;
// Beside the output while it is being written; no game file carries this ending.
constexpr char kPartSuffix[] = ".kvlunzip";

std::string StoredName(CUnzipFile& zip)
{
    ZipEntryInfo info;
    zip.GetEntryInfo(&info);
    std::vector<char> name(info.nameLength + 1, '\0');
    zip.GetEntryInfo(nullptr, name.data(), info.nameLength + 1);
    return std::string(name.data());
}

// Writes the current entry into `part`, checks its CRC and gives the file the entry's
// times and attributes.
void WriteEntry(CUnzipFile& zip, CFile& part)
{
    ZipEntryInfo info;
    zip.GetEntryInfo(&info);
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

} // namespace

UnpackOutcome UnpackFirstEntry(const std::string& archivePath)
{
    UnpackOutcome outcome{UnpackResult::fileError, {}, {}};
    try {
        CUnzipFile zip(archivePath);
        zip.FirstEntry();
        const std::string stored = StoredName(zip);
        outcome.outputPath = FolderPrefixOfPath(archivePath, IsAnsiLeadByte) + stored;
        if (stored.empty() || LeavesGameFolder(stored)) {
            outcome.result = UnpackResult::refusedName;
            return outcome;
        }
        // Declared after the reader, so that it is gone first when an error unwinds.
        StagedFile part(outcome.outputPath, kPartSuffix);
        CFileException refused;
        if (!part.Create(&refused))
            throw refused;
        WriteEntry(zip, part.File());
        zip.CloseArchive();
        if (!part.Commit()) {
            outcome.error = "Cannot write \"" + outcome.outputPath + kPartSuffix + "\".";
            return outcome;
        }
        outcome.result = UnpackResult::written;
        return outcome;
    } catch (const CFileException& e) {
        outcome.error = e.GetErrorMessage();
        return outcome;
    } catch (const CZipException&) {
        // The reader and the staged file are gone by now, so no file is held open.
        DeleteFileAnyway(archivePath);
        throw;
    }
}
