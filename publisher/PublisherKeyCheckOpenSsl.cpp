/*
 * Answers both key questions with OpenSSL, reading the private key file on each call. The
 * signature check turns the text of r and s into DER, then verifies the manifest's bytes with the
 * public half held in that private key, so nothing is signed here. A missing or malformed
 * signature counts as a mismatch; only a key that cannot be read ends in an exception.
 */
#include "publisher/PublisherKeyCheck.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "common/http/SignerList.h"
#include "common/signed/PublisherKeys.h"
#include "publisher/OpenSslKey.h"

namespace {

using SignatureOwner = std::unique_ptr<ECDSA_SIG, OpenSslFreer<ECDSA_SIG, ECDSA_SIG_free>>;

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The signature file's r and s in the DER form OpenSSL checks.
std::optional<std::vector<unsigned char>> DerSignature(const std::string& signatureText)
{
    const auto raw = ParseSignatureText(signatureText);
    if (!raw)
        return std::nullopt;
    SignatureOwner signature(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(raw->data(), 32, nullptr);
    BIGNUM* s = BN_bin2bn(raw->data() + 32, 32, nullptr);
    // ECDSA_SIG_set0 takes over r and s only when it succeeds, so this path must free them itself.
    // BN_free accepts null, which covers a conversion that failed.
    if (!signature || !r || !s || ECDSA_SIG_set0(signature.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return std::nullopt;
    }
    // With null, i2d_ECDSA_SIG only reports the length. The second call moves `at` past what it
    // wrote, so `der` has to keep the start of the buffer.
    const int length = i2d_ECDSA_SIG(signature.get(), nullptr);
    if (length <= 0)
        return std::nullopt;
    std::vector<unsigned char> der(static_cast<std::size_t>(length));
    unsigned char* at = der.data();
    i2d_ECDSA_SIG(signature.get(), &at);
    return der;
}

}  // namespace

bool KeySignedManifest(const std::string& keyFile, const std::string& manifestFile, const std::string& signatureFile)
{
    const KeyOwner key = ReadPrivateKey(keyFile);
    const auto manifest = ReadWhole(manifestFile);
    const auto signatureText = ReadWhole(signatureFile);
    if (!manifest || !signatureText)
        return false;
    const auto der = DerSignature(*signatureText);
    const DigestOwner context(EVP_MD_CTX_new());
    return der && context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), der->data(), der->size(),
                            reinterpret_cast<const unsigned char*>(manifest->data()), manifest->size()) == 1;
}

std::string PublicKeyHex(const std::string& keyFile)
{
    const KeyOwner key = ReadPrivateKey(keyFile);
    // An empty result means that the key could not be encoded, not that there is no key.
    const int length = i2d_PUBKEY(key.get(), nullptr);
    if (length <= 0)
        return "";
    std::vector<unsigned char> der(static_cast<std::size_t>(length));
    unsigned char* at = der.data();
    i2d_PUBKEY(key.get(), &at);
    return ToHex(der.data(), der.size());
}
