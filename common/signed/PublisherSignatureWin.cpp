/*
 * Tries a signature over a digest against each key in turn. SignedByOneOf opens the ECDSA provider
 * for the call, ImportKey makes a platform key from the 64 raw bytes, and the first key that
 * verifies ends the loop. If the provider cannot be opened or the key list is empty, the answer is
 * false.
 */
#include "common/signed/PublisherSignature.h"

#include <cstring>

#include "common/signed/BCryptHandles.h"

namespace {

ScopedKey ImportKey(BCRYPT_ALG_HANDLE provider, const EcPublicKey& key)
{
    // BCRYPT_ECCPUBLIC_BLOB: the header, then X and Y.
    unsigned char blob[sizeof(BCRYPT_ECCKEY_BLOB) + sizeof(EcPublicKey)];
    // 32 is the length of one coordinate in bytes; X and Y together fill the 64 bytes of
    // EcPublicKey.
    BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
    std::memcpy(blob, &header, sizeof header);
    std::memcpy(blob + sizeof header, key.data(), key.size());
    BCRYPT_KEY_HANDLE imported = nullptr;
    if (!Succeeded(::BCryptImportKeyPair(provider, nullptr, BCRYPT_ECCPUBLIC_BLOB, &imported, blob, sizeof blob, 0)))
        return ScopedKey();
    return ScopedKey(imported);
}

} // namespace

bool SignedByOneOf(const Sha256Digest& digest, const EcSignature& signature, const std::vector<EcPublicKey>& keys)
{
    BCRYPT_ALG_HANDLE opened = nullptr;
    if (!Succeeded(::BCryptOpenAlgorithmProvider(&opened, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)))
        return false;
    // Outlives the keys made in the loop, so each is destroyed before its provider closes.
    const ScopedAlgorithm provider(opened);
    // The platform takes both buffers as writable; it changes neither.
    Sha256Digest hashed = digest;
    EcSignature signed_ = signature;
    for (const EcPublicKey& key : keys) {
        const ScopedKey imported = ImportKey(provider.Get(), key);
        // A key that failed to import is skipped and the next is still tried.
        if (imported && Succeeded(::BCryptVerifySignature(imported.Get(), nullptr, hashed.data(),
                                                          static_cast<ULONG>(hashed.size()), signed_.data(),
                                                          static_cast<ULONG>(signed_.size()), 0)))
            return true;
    }
    return false;
}
