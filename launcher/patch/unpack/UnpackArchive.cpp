#include "launcher/patch/unpack/UnpackArchive.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "common/signed/Sha256.h"
#include "framework/system/CFile.h"
#include "framework/system/FileReplace.h"
#include "framework/system/StagedFile.h"
#include "common/zip/CUnzipFile.h"
#include "common/zip/CZipException.h"
#include "common/paths/FolderOfPath.h"
#include "common/paths/GameFolderPath.h"
#include "common/patchinfo/GameFolderNames.h"
#include "launcher/patch/unpack/UnpackHost.h"

namespace {

constexpr unsigned kPiece = 16384;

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

enum class Written { asPublished, notPublished, stopped };

// Writes the current entry into `part`, checks its CRC and gives the file the entry's
// times and attributes. `written` receives the count of bytes written. With `published`,
// notPublished when what was written is not that file; with `host`, stopped when it asked
// to stop (the entry then stays unread to its end, and nothing is checked).
Written WriteEntry(CUnzipFile& zip, const ZipEntryInfo& info, CFile& part, const ManifestRecord* published,
                   UnpackHost* host, std::uint64_t& written)
{
    std::optional<Sha256> hash;
    if (published)
        hash.emplace();
    written = 0;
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
            if (host) {
                host->OnUnpacked(written, info.uncompressedSize);
                if (!host->KeepGoing())
                    return Written::stopped;
            }
        }
    } while (n == static_cast<int>(kPiece));
    // Closing the entry that was read to its end runs the CRC test: a mismatch throws
    // here, before anything is put in place.
    zip.CloseEntry();
    // Before the entry's attributes: a staged file made read-only would outlive its owner.
    if (published) {
        const auto digest = hash->Finish();
        if (written != published->size || !digest || *digest != published->digest)
            return Written::notPublished;
    }
    zip.ApplyEntryStatus(part, info);
    return Written::asPublished;
}

} // namespace

UnpackOutcome UnpackFirstEntry(const std::string& archivePath, const std::string& listedPath,
                               std::uint32_t listedSize, const ManifestRecord* published, TargetSeen seen,
                               UnpackHost* host)
{
    UnpackOutcome outcome{UnpackResult::fileError, listedPath, {}};
    try {
        CUnzipFile zip(archivePath);
        zip.FirstEntry();
        const std::string stored = StoredName(zip);
        const std::string output = FolderPrefixOfPath(archivePath, IsAnsiLeadByte) + stored;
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
        // Declared after the reader, so that it is gone first when an error unwinds; it
        // deletes the part file on every way out but the commit.
        StagedFile part(listedPath, PatchInfo::kUnpackEnding);
        CFileException refused;
        if (!part.Create(&refused))
            throw refused;
        std::uint64_t written = 0;
        const Written how = WriteEntry(zip, info, part.File(), published, host, written);
        if (how == Written::stopped) {
            // The staged file goes with `part`; the listed file was never touched.
            outcome.result = UnpackResult::stopped;
            return outcome;
        }
        if (written != listedSize) {
            outcome.result = UnpackResult::wrongSize;
            return outcome;
        }
        zip.CloseArchive();
        if (how == Written::notPublished) {
            // The staged file goes with `part`; the listed file was never touched.
            outcome.result = UnpackResult::notPublished;
            return outcome;
        }
        if (!part.Commit(seen)) {
            outcome.error = "Cannot write \"" + listedPath + PatchInfo::kUnpackEnding + "\".";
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
