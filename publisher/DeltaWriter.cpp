/*
 * Makes deltas from the contents of earlier published versions to a file's new content, and keeps
 * a record of each one the new release can use. Write handles one file per call: it reads the new
 * content whole, then for each earlier version either reuses the delta already published or
 * unpacks the old archive, computes a delta and stages it. The records, the new object names and
 * the byte total build up in the members from call to call.
 */
#include "publisher/DeltaWriter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/delta/DeltaLimits.h"
#include "common/delta/MakeDelta.h"
#include "common/signed/ObjectNames.h"
#include "common/zip/CUnzipFile.h"
#include "common/zip/CZipException.h"
#include "framework/system/CFile.h"
#include "publisher/FileDigest.h"
#include "publisher/PublishError.h"
#include "publisher/StagedTree.h"
#include "publisher/TreeFiles.h"

namespace {

constexpr unsigned kPiece = 1u << 20;

std::string_view AsText(const std::vector<unsigned char>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<unsigned char> ReadBuildFile(const std::string& path, std::uint64_t size)
{
    // Others cannot write to the file while it is being read.
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned got = file.Read(bytes.data() + at, static_cast<unsigned>(std::min<std::size_t>(kPiece, bytes.size() - at)));
        // The end came before `size` bytes, so the file is shorter than when its status was taken.
        if (got == 0)
            throw PublishError("\"" + path + "\" changed while it was published.");
        at += got;
    }
    return bytes;
}

// What an earlier archive unpacks to, checked against its manifest record; nothing when
// it does not (an object the tree holds is not to be trusted blindly by a delta that
// every player of that version will apply).
std::optional<std::vector<unsigned char>> Unpacked(const EarlierVersion& version)
{
    try {
        CUnzipFile zip(version.archive);
        zip.FirstEntry();
        zip.OpenEntry();
        std::vector<unsigned char> bytes(static_cast<std::size_t>(version.size));
        std::size_t at = 0;
        for (;;) {
            const std::size_t room = bytes.size() - at;
            unsigned char spare;
            // Once the buffer is full, one more byte is asked for to see whether the entry goes
            // on. With a recorded size of 10, the read after the tenth byte must give nothing; a
            // byte there means the content is too long, and the version is dropped. This also
            // covers a recorded size of 0.
            unsigned char* into = room > 0 ? bytes.data() + at : &spare;
            const int got = zip.ReadEntry(into, static_cast<unsigned>(room > 0 ? std::min<std::size_t>(kPiece, room) : 1));
            if (got <= 0)
                break;
            if (room == 0)
                return std::nullopt;
            at += static_cast<std::size_t>(got);
        }
        zip.CloseArchive();
        if (at != bytes.size() || RecordOfText(AsText(bytes)).digest != version.digest)
            return std::nullopt;
        return bytes;
    } catch (const CZipException&) {
        return std::nullopt;
    }
}

} // namespace

// With zero or a negative number of versions, nothing earlier is read and Write returns at once.
DeltaWriter::DeltaWriter(const std::string& previousBase, std::int32_t fromVersions)
    : m_previousBase(previousBase),
      m_fromVersions(static_cast<std::size_t>(fromVersions > 0 ? fromVersions : 0)),
      m_earlier(fromVersions > 0 ? EarlierVersions::Read(previousBase) : EarlierVersions{})
{
}

void DeltaWriter::Write(StagedTree& staged, const std::string& name, const std::string& source,
                        std::uint64_t archiveSize)
{
    if (m_fromVersions == 0)
        return;
    CFileStatus status;
    // An earlier size of 0 tests the new file alone, before it is read into memory; each pair is
    // tested with both real sizes below.
    if (!CFile::GetStatus(source, status) || !Delta::WithinLimits(0, status.m_size))
        return;
    const std::vector<unsigned char> wanted = ReadBuildFile(source, status.m_size);
    const Sha256Digest to = RecordOfText(AsText(wanted)).digest;
    for (const EarlierVersion& version : m_earlier.Of(name, to, m_fromVersions)) {
        if (!Delta::WithinLimits(version.size, wanted.size()))
            continue;
        const std::string object = DeltaObjectName(version.digest, to);
        // The name is built from the two digests, so files with equal old and new contents share
        // one delta, recorded and counted once.
        if (m_records.count(object))
            continue;
        // The same two contents make the same delta: the published one stays as it is.
        const std::string published = m_previousBase + "/" + object;
        if (TreeFiles::Exists(published)) {
            // A reused delta counts in the records and the byte total, but not among the new
            // objects, since it is already published.
            const ManifestRecord record = RecordOfFile(published);
            m_records.emplace(object, record);
            m_bytes += record.size;
            continue;
        }
        const auto from = Unpacked(version);
        // An archive that does not yield its recorded content costs only this delta; the other
        // versions are still tried.
        if (!from)
            continue;
        const auto delta = MakeDelta({from->data(), from->size()}, {wanted.data(), wanted.size()}, kDeltaLevel);
        // A delta is kept only when it is under half the archive's size: for an archive of 1000
        // bytes, 499 is kept and 500 is not.
        if (!delta || delta->size() * 2 >= archiveSize)
            continue;
        staged.WriteUnlisted(object, AsText(*delta));
        m_records.emplace(object, RecordOfText(AsText(*delta)));
        m_newObjects.push_back(object);
        m_bytes += delta->size();
    }
}
