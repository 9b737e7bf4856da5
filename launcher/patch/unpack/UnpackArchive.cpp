#include "launcher/patch/unpack/UnpackArchive.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "common/signed/Sha256.h"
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
// times and attributes. With `published`, false when what was written is not that file.
bool WriteEntry(CUnzipFile& zip, CFile& part, const ManifestRecord* published)
{
    std::optional<Sha256> hash;
    if (published)
        hash.emplace();
    std::uint64_t written = 0;
    ZipEntryInfo info;
    zip.GetEntryInfo(&info);
    zip.OpenEntry();
    std::vector<char> buffer(kPiece);
    int n = 0;
    do {
        n = zip.ReadEntry(buffer.data(), kPiece);
        if (n > 0) {
            part.Write(buffer.data(), static_cast<unsigned>(n));
            written += static_cast<unsigned>(n);
            if (hash)
                hash->Add(buffer.data(), static_cast<std::size_t>(n));
        }
    } while (n == static_cast<int>(kPiece));
    // Closing the entry that was read to its end runs the CRC test: a mismatch throws
    // here, before anything is put in place.
    zip.CloseEntry();
    // Before the entry's attributes: a staged file made read-only would outlive its owner.
    if (published) {
        const auto digest = hash->Finish();
        if (written != published->size || !digest || *digest != published->digest)
            return false;
    }
    zip.ApplyEntryStatus(part, info);
    return true;
}

} // namespace

UnpackOutcome UnpackFirstEntry(const std::string& archivePath, const ManifestRecord* published)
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
        const bool asPublished = WriteEntry(zip, part.File(), published);
        zip.CloseArchive();
        if (!asPublished) {
            // The staged file goes with `part`; the listed file was never touched.
            outcome.result = UnpackResult::notPublished;
            return outcome;
        }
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
