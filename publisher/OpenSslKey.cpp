/*
 * Loads the publisher's PEM key through OpenSSL and hands it on only when it is an EC key on
 * P-256; file and key have owners, so a throw releases both.
 */
#include "publisher/OpenSslKey.h"

#include <openssl/pem.h>

#include <cstdio>

#include "publisher/PublishError.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
}  // namespace

KeyOwner ReadPrivateKey(const std::string& keyFile)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(keyFile.c_str(), "rb"));
    if (!file)
        throw PublishError("Cannot read the publisher key \"" + keyFile + "\".");
    KeyOwner key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
    char group[32] = {};
    std::size_t groupLength = 0;
    // The null test stands first because the later calls need a key. OpenSSL's name for P-256 is
    // "prime256v1".
    if (!key || !EVP_PKEY_is_a(key.get(), "EC") ||
        !EVP_PKEY_get_group_name(key.get(), group, sizeof group, &groupLength) || std::string(group) != "prime256v1")
        throw PublishError("The publisher key \"" + keyFile + "\" is no P-256 private key (PEM).");
    return key;
}
