/*
 * Decides which release statement and manifest are believed, and checks files on disk against
 * them. ReadRelease yields a statement, TakeManifest then accepts just the manifest whose size and
 * digest that statement names, and Find, FileMatches and ObjectOf answer from the manifest held.
 * LoadKept runs the first two steps on local copies. Judging a statement's age or expiry is not
 * done here, so a caller must do that separately.
 */
#include "common/signed/PublishedTree.h"

#include "common/signed/ObjectNames.h"
#include "common/signed/PublisherSignature.h"
#include "common/signed/Sha256.h"
#include "framework/system/CFile.h"
#include "kvl_settings.h"

namespace {

constexpr std::uint64_t kMaxReleaseBytes = 4096;

bool BlankList(std::string_view list) { return list.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

std::optional<Sha256Digest> DigestOf(std::string_view bytes)
{
    Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.Finish();
}

} // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t limit)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return std::nullopt;
    try {
        const std::uint64_t length = file.GetLength();
        // Checked before the buffer is made, so the limit bounds the memory a file can claim; it
        // also has to stay within `unsigned` for the cast in the read below.
        if (length > limit)
            return std::nullopt;
        std::string content(static_cast<std::size_t>(length), '\0');
        if (length != 0 && file.Read(content.data(), static_cast<unsigned>(length)) != length)
            return std::nullopt;
        return content;
    } catch (const CFileException&) {
        return std::nullopt;
    }
}

const char* BuiltInPublisherKeys() { return KVL_PUBLISHER_KEYS; }

// Whether keys are required is taken from the list's text, not from the keys parsed out of it. A
// list with nothing but malformed entries therefore still demands a signature and refuses every
// statement, rather than acting like a build without keys; " ; " counts as blank.
PublishedTree::PublishedTree(std::string_view keyList)
    : m_bEnabled(!BlankList(keyList)), m_keys(ParsePublisherKeys(keyList))
{
}

PublishedTree::Read PublishedTree::ReadRelease(const std::string& path, AcceptedRelease& release) const
{
    const auto text = ReadSmallFile(path, kMaxReleaseBytes);
    if (!text)
        return Read::unreadable;
    const auto read = ReleaseText::Parse(*text);
    const auto digest = DigestOf(*text);
    // With keys in the build, a text that does not parse counts as notPublishers, and so does a
    // failed hash; without keys both are unreadable.
    if (!read || !digest)
        return m_bEnabled ? Read::notPublishers : Read::unreadable;
    if (m_bEnabled) {
        // Two digests are in play: this one covers the bytes before the signature line and is what
        // was signed, while `digest` covers the whole text and identifies the statement for the
        // release floor.
        const auto signedDigest = DigestOf(read->signedPart);
        if (!read->signature || !signedDigest || !SignedByOneOf(*signedDigest, *read->signature, m_keys))
            return Read::notPublishers;
    }
    release = {read->statement, *digest};
    return Read::taken;
}

bool PublishedTree::TakeManifest(const std::string& path, const ReleaseStatement& release)
{
    // Dropped first, so that every failure below leaves no manifest held rather than the previous
    // one.
    m_manifest.reset();
    m_bTooLarge = release.manifestSize > PatchManifest::kMaxBytes;
    if (m_bTooLarge)
        return false;
    const auto text = ReadSmallFile(path, PatchManifest::kMaxBytes);
    if (!text || text->size() != release.manifestSize)
        return false;
    // The statement first: nothing of a text it does not name is parsed.
    const auto digest = DigestOf(*text);
    if (!digest || *digest != release.manifestDigest)
        return false;
    m_manifest = PatchManifest::Parse(*text);
    return m_manifest.has_value();
}

bool PublishedTree::LoadKept(const std::string& releasePath, const std::string& manifestPath)
{
    // Needed here as well: when the statement is refused, TakeManifest does not run and would not
    // drop the old manifest.
    m_manifest.reset();
    AcceptedRelease release;
    return ReadRelease(releasePath, release) == Read::taken && TakeManifest(manifestPath, release.statement);
}

const ManifestRecord* PublishedTree::Find(std::string_view name) const
{
    return m_manifest ? m_manifest->Find(name) : nullptr;
}

bool PublishedTree::FileMatches(std::string_view name, const std::string& path) const
{
    const ManifestRecord* record = Find(name);
    if (!record)
        return false;
    CFileStatus status;
    // The size is compared first because it spares hashing a file that cannot match.
    if (!CFile::GetStatus(path, status) || status.m_size != record->size)
        return false;
    const auto digest = HashFile(path);
    return digest && *digest == record->digest;
}

std::string PublishedTree::ObjectOf(std::string_view name) const
{
    const ManifestRecord* record = Find(name);
    return record ? ObjectName(record->digest, name) : std::string();
}
