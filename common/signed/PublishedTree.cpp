#include "common/signed/PublishedTree.h"

#include "common/signed/PublishedNames.h"
#include "common/signed/PublisherSignature.h"
#include "common/signed/Sha256.h"
#include "framework/system/CFile.h"
#include "kvl_settings.h"

namespace {

constexpr std::uint64_t kMaxSignatureBytes = 1024;

std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t limit)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return std::nullopt;
    try {
        const std::uint64_t length = file.GetLength();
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

bool BlankList(std::string_view list) { return list.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

} // namespace

const char* BuiltInPublisherKeys() { return KVL_PUBLISHER_KEYS; }

PublishedTree::PublishedTree(std::string_view keyList)
    : m_bEnabled(!BlankList(keyList)), m_keys(ParsePublisherKeys(keyList))
{
}

bool PublishedTree::Load(const std::string& manifestPath, const std::string& signaturePath)
{
    m_manifest.reset();
    CFileStatus status;
    m_bTooLarge = CFile::GetStatus(manifestPath, status) && status.m_size > PatchManifest::kMaxBytes;
    const auto text = ReadSmallFile(manifestPath, PatchManifest::kMaxBytes);
    const auto signatureText = ReadSmallFile(signaturePath, kMaxSignatureBytes);
    if (!text || !signatureText)
        return false;
    const auto signature = ParseSignatureText(*signatureText);
    if (!signature)
        return false;
    Sha256 hash;
    hash.Add(text->data(), text->size());
    const auto digest = hash.Finish();
    // The signature first: nothing of an unsigned text is parsed.
    if (!digest || !SignedByOneOf(*digest, *signature, m_keys))
        return false;
    m_manifest = PatchManifest::Parse(*text);
    return m_manifest.has_value();
}

std::string PublishedTree::LoadFailureMessage(std::string_view name) const
{
    return m_bTooLarge ? TooLargeManifestMessage(name, PatchManifest::kMaxBytes) : NotPublishedMessage(name);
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
    if (!CFile::GetStatus(path, status) || status.m_size != record->size)
        return false;
    const auto digest = HashFile(path);
    return digest && *digest == record->digest;
}
