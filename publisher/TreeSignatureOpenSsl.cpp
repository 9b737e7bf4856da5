// Signing with OpenSSL (libcrypto): the host build of the publisher.
#include "publisher/TreeSignature.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "common/signed/PublishedNames.h"
#include "common/http/SignerList.h"
#include "framework/system/CFile.h"
#include "publisher/OpenSslKey.h"
#include "publisher/PublishError.h"
#include "publisher/StagedTree.h"

namespace {

using SignatureOwner = std::unique_ptr<ECDSA_SIG, OpenSslFreer<ECDSA_SIG, ECDSA_SIG_free>>;

constexpr unsigned kPiece = 1u << 16;

ManifestRecord RecordOf(const TreeFile& file)
{
    CFile input;
    if (!input.Open(file.path, CFile::modeRead))
        throw PublishError("Cannot read \"" + file.path + "\" to sign it.");
    const DigestOwner digest(EVP_MD_CTX_new());
    if (!digest || !EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr))
        throw PublishError("OpenSSL cannot hash with SHA-256.");
    ManifestRecord record;
    std::vector<unsigned char> piece(kPiece);
    for (;;) {
        const unsigned n = input.Read(piece.data(), kPiece);
        EVP_DigestUpdate(digest.get(), piece.data(), n);
        record.size += n;
        if (n < kPiece)
            break;
    }
    unsigned length = 0;
    EVP_DigestFinal_ex(digest.get(), record.digest.data(), &length);
    return record;
}

// ECDSA over the SHA-256 of `text`, as r then s of 32 bytes each in hex: the form the
// platform's check takes, instead of OpenSSL's DER.
std::string SignatureText(EVP_PKEY* key, const std::string& text)
{
    const DigestOwner context(EVP_MD_CTX_new());
    std::size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        throw PublishError("OpenSSL cannot sign with the publisher key.");
    std::vector<unsigned char> der(length);
    if (EVP_DigestSign(context.get(), der.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        throw PublishError("OpenSSL cannot sign with the publisher key.");
    const unsigned char* at = der.data();
    const SignatureOwner signature(d2i_ECDSA_SIG(nullptr, &at, static_cast<long>(length)));
    unsigned char raw[64];
    if (!signature || BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), raw, 32) != 32 ||
        BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), raw + 32, 32) != 32)
        throw PublishError("OpenSSL made a signature of another form than P-256's.");
    return ToHex(raw, sizeof raw) + "\n";
}

} // namespace

void CheckPublisherKey(const std::string& keyFile) { ReadPrivateKey(keyFile); }

void SignStagedTree(StagedTree& staged, const std::string& keyFile)
{
    const KeyOwner key = ReadPrivateKey(keyFile);
    std::string text = std::string(PatchManifest::kHeader) + "\n";
    for (const TreeFile& file : staged.Files())
        text += PatchManifest::Line(RecordOf(file), file.name);
    // What the programs will read back, before anything is written: a name the format
    // cannot carry must not make a tree that every signed launcher refuses.
    if (!PatchManifest::Parse(text))
        throw PublishError("The tree has a name that its manifest cannot list.");
    if (text.size() > PatchManifest::kMaxBytes)
        throw PublishError("The tree's manifest would have " + std::to_string(text.size()) + " bytes, more than the " +
                           std::to_string(PatchManifest::kMaxBytes >> 20) +
                           " MiB the programs read: every signed launcher would refuse the tree.");
    const std::string signature = SignatureText(key.get(), text);
    staged.WriteInfo(Published::kManifest, text);
    staged.WriteInfo(Published::kSignature, signature);
}
