// Signing with OpenSSL (libcrypto): the host build of the publisher.
#include "publisher/TreeSignature.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "publisher/OpenSslKey.h"
#include "publisher/PublishError.h"

namespace {

using SignatureOwner = std::unique_ptr<ECDSA_SIG, OpenSslFreer<ECDSA_SIG, ECDSA_SIG_free>>;

// ECDSA over the SHA-256 of `text`, as r then s of 32 bytes each: the form the platform's
// check takes, instead of OpenSSL's DER.
EcSignature SignatureOf(EVP_PKEY* key, std::string_view text)
{
    const DigestOwner context(EVP_MD_CTX_new());
    std::size_t length = 0;
    // With a null buffer EVP_DigestSign signs nothing and only reports the largest size the
    // signature can take.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        throw PublishError("OpenSSL cannot sign with the publisher key.");
    std::vector<unsigned char> der(length);
    // This call sets `length` to the real size, which may be below the buffer's because DER
    // integers vary in length. The parse below must therefore use `length`, not der.size().
    if (EVP_DigestSign(context.get(), der.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        throw PublishError("OpenSSL cannot sign with the publisher key.");
    // d2i_ECDSA_SIG moves the pointer it is given, so it gets one of its own.
    const unsigned char* at = der.data();
    const SignatureOwner signature(d2i_ECDSA_SIG(nullptr, &at, static_cast<long>(length)));
    EcSignature raw{};
    // BN_bn2binpad fills up with leading zeros, so a 31-byte r still takes 32 bytes and s starts
    // at offset 32. A number too long for 32 bytes gives -1 and is refused.
    if (!signature || BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), raw.data(), 32) != 32 ||
        BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), raw.data() + 32, 32) != 32)
        throw PublishError("OpenSSL made a signature of another form than P-256's.");
    return raw;
}

} // namespace

void CheckPublisherKey(const std::string& keyFile) { ReadPrivateKey(keyFile); }

EcSignature SignText(const std::string& keyFile, std::string_view text)
{
    // SignatureOf only borrows the key, so the owner has to live until it returns.
    const KeyOwner key = ReadPrivateKey(keyFile);
    return SignatureOf(key.get(), text);
}
