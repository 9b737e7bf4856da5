/*
 * Computes SHA-256 with either the processor's SHA instructions or a Windows CNG hash object; each
 * Sha256 object settles on one engine at construction. Add takes the message in pieces of any
 * length, and Finish yields the digest once. An error on the way is only remembered in m_failed,
 * so the caller learns of it from the empty result of Finish. On the processor path the object
 * itself carries the chaining state, the unfinished block and the length from call to call.
 * HashFile runs a whole file through the same sequence.
 */
#include "common/signed/Sha256.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "common/signed/Sha256Blocks.h"
#include "framework/system/CFile.h"

namespace {

// One provider for the whole process: opening it is the costly part, and the programs
// have a single thread.
BCRYPT_ALG_HANDLE Sha256Provider()
{
    // Initialised on the first call only. A failed open is kept too: later calls get the same null
    // handle and do not try again.
    static const ScopedAlgorithm provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!Succeeded(::BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            opened = nullptr;
        return ScopedAlgorithm(opened);
    }();
    return provider.Get();
}

std::atomic<bool> g_platformOnly{false};

constexpr unsigned kFilePiece = 65536;

// Fills from the last byte backwards, low bits first: 0x01020304 becomes 01 02 03 04 whatever the
// machine's byte order.
void PutBigEndian32(unsigned char* at, std::uint32_t value)
{
    for (int i = 3; i >= 0; --i, value >>= 8)
        at[i] = static_cast<unsigned char>(value);
}

} // namespace

Sha256::Engine Sha256::Chosen()
{
    return !g_platformOnly && Sha256Blocks::ProcessorHasShaInstructions() ? Engine::processor : Engine::platform;
}

// Reaches only objects constructed afterwards, since each keeps its engine in m_engine; a hash
// under way is not switched.
void Sha256::UsePlatformOnly(bool platformOnly)
{
    g_platformOnly = platformOnly;
}

Sha256::Sha256() : m_engine(Chosen())
{
    if (m_engine == Engine::processor) {
        std::copy(std::begin(Sha256Blocks::kInitialState), std::end(Sha256Blocks::kInitialState), m_state.begin());
        return;
    }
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
    if (m_engine == Engine::processor) {
        AddToBlocks(static_cast<const unsigned char*>(data), size);
        return;
    }
    auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    if (!Succeeded(::BCryptHashData(m_hash.Get(), bytes, static_cast<ULONG>(size), 0)))
        m_failed = true;
}

std::optional<Sha256Digest> Sha256::Finish()
{
    if (m_failed)
        return std::nullopt;
    // Marks the object as spent, whichever engine it uses: a later Add is ignored and a second
    // Finish returns nothing.
    m_failed = true;
    if (m_engine == Engine::processor)
        return FinishBlocks();
    Sha256Digest digest{};
    if (!Succeeded(::BCryptFinishHash(m_hash.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0)))
        return std::nullopt;
    return digest;
}

void Sha256::AddToBlocks(const unsigned char* data, std::size_t size)
{
    constexpr std::size_t kBlock = Sha256Blocks::kBlockBytes;
    m_length += size;
    // Bytes held from earlier calls must go first to keep the message in order. With 10 held and
    // 150 added, 54 complete the block, one whole block follows directly, and 32 are kept.
    if (m_partialSize > 0) {
        const std::size_t taken = std::min(size, kBlock - m_partialSize);
        std::memcpy(m_partial.data() + m_partialSize, data, taken);
        m_partialSize += taken;
        data += taken;
        size -= taken;
        if (m_partialSize < kBlock)
            return;
        Sha256Blocks::CompressWithShaInstructions(m_state.data(), m_partial.data(), 1);
        m_partialSize = 0;
    }
    // Whole blocks straight from the caller's bytes, without a copy.
    const std::size_t whole = size / kBlock;
    if (whole > 0)
        Sha256Blocks::CompressWithShaInstructions(m_state.data(), data, whole);
    m_partialSize = size % kBlock;
    std::memcpy(m_partial.data(), data + whole * kBlock, m_partialSize);
}

Sha256Digest Sha256::FinishBlocks()
{
    // The padding: one 1 bit, zeros up to 8 bytes short of a block's end, then the
    // message's length in bits, big-endian; a second block when the first has no room.
    constexpr std::size_t kBlock = Sha256Blocks::kBlockBytes;
    const std::uint64_t bits = m_length * 8;
    unsigned char tail[2 * kBlock] = {};
    std::memcpy(tail, m_partial.data(), m_partialSize);
    tail[m_partialSize] = 0x80;
    // The 0x80 byte and the length need 9 bytes: 55 leftover bytes still fit one block, 56 take
    // two.
    const std::size_t tailSize = m_partialSize + 1 + 8 <= kBlock ? kBlock : 2 * kBlock;
    PutBigEndian32(tail + tailSize - 8, static_cast<std::uint32_t>(bits >> 32));
    PutBigEndian32(tail + tailSize - 4, static_cast<std::uint32_t>(bits));
    Sha256Blocks::CompressWithShaInstructions(m_state.data(), tail, tailSize / kBlock);
    Sha256Digest digest{};
    for (std::size_t i = 0; i < m_state.size(); ++i)
        PutBigEndian32(digest.data() + 4 * i, m_state[i]);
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
            // A short read marks the end. A file of exactly 65536 bytes takes a second read of 0
            // bytes, which Add ignores.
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
