#include "common/signed/Sha256.h"

#include <vector>

#include "framework/system/CFile.h"

namespace {

// One provider for the whole process: opening it is the costly part, and the programs
// have a single thread.
BCRYPT_ALG_HANDLE Sha256Provider()
{
    static const ScopedAlgorithm provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!Succeeded(::BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            opened = nullptr;
        return ScopedAlgorithm(opened);
    }();
    return provider.Get();
}

constexpr unsigned kFilePiece = 65536;

} // namespace

Sha256::Sha256()
{
    BCRYPT_HASH_HANDLE hash = nullptr;
    const BCRYPT_ALG_HANDLE provider = Sha256Provider();
    if (!provider || !Succeeded(::BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) {
        m_failed = true;
        return;
    }
    m_hash.Reset(hash);
}

void Sha256::Add(const void* data, std::size_t size)
{
    if (m_failed || size == 0)
        return;
    auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    if (!Succeeded(::BCryptHashData(m_hash.Get(), bytes, static_cast<ULONG>(size), 0)))
        m_failed = true;
}

std::optional<Sha256Digest> Sha256::Finish()
{
    Sha256Digest digest{};
    if (m_failed || !Succeeded(::BCryptFinishHash(m_hash.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0)))
        return std::nullopt;
    m_failed = true;
    return digest;
}

std::optional<Sha256Digest> HashFile(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return std::nullopt;
    Sha256 hash;
    std::vector<unsigned char> piece(kFilePiece);
    try {
        for (;;) {
            const unsigned n = file.Read(piece.data(), kFilePiece);
            hash.Add(piece.data(), n);
            if (n < kFilePiece)
                break;
        }
    } catch (const CFileException&) {
        return std::nullopt;
    }
    return hash.Finish();
}
