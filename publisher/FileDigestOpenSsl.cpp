// SHA-256 with OpenSSL (libcrypto): the host build of the publisher.
#include "publisher/FileDigest.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "framework/system/CFile.h"
#include "publisher/PublishError.h"

namespace {

struct DigestFreer {
    void operator()(EVP_MD_CTX* p) const noexcept { EVP_MD_CTX_free(p); }
};
using DigestOwner = std::unique_ptr<EVP_MD_CTX, DigestFreer>;

constexpr unsigned kPiece = 1u << 16;

// Hands out a context ready for data, or throws, so callers need no check of their own.
DigestOwner NewDigest()
{
    DigestOwner digest(EVP_MD_CTX_new());
    if (!digest || !EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr))
        throw PublishError("OpenSSL cannot hash with SHA-256.");
    return digest;
}

// Fills in only the digest; the size is the caller's to set. The context takes no more data
// afterwards.
void Finish(EVP_MD_CTX* digest, ManifestRecord& record)
{
    unsigned length = 0;
    // A SHA-256 digest is 32 bytes and must fill the record's array exactly.
    if (!EVP_DigestFinal_ex(digest, record.digest.data(), &length) || length != record.digest.size())
        throw PublishError("OpenSSL cannot hash with SHA-256.");
}

} // namespace

ManifestRecord RecordOfFile(const std::string& path)
{
    CFile input;
    if (!input.Open(path, CFile::modeRead))
        throw PublishError("Cannot read \"" + path + "\" to list it in the manifest.");
    const DigestOwner digest = NewDigest();
    ManifestRecord record;
    std::vector<unsigned char> piece(kPiece);
    for (;;) {
        const unsigned n = input.Read(piece.data(), kPiece);
        EVP_DigestUpdate(digest.get(), piece.data(), n);
        record.size += n;
        // A short read marks the end. A file of 70000 bytes comes as 65536 and 4464; one of
        // exactly 65536 needs a second read of 0 bytes, which adds nothing to digest or size.
        if (n < kPiece)
            break;
    }
    Finish(digest.get(), record);
    return record;
}

ManifestRecord RecordOfText(std::string_view text)
{
    const DigestOwner digest = NewDigest();
    EVP_DigestUpdate(digest.get(), text.data(), text.size());
    ManifestRecord record;
    record.size = text.size();
    Finish(digest.get(), record);
    return record;
}
