// The publisher's private key as OpenSSL holds it, read from its PEM file. Host only.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>

template <class T, void (*Free)(T*)>
struct OpenSslFreer {
    void operator()(T* p) const noexcept { Free(p); }
};
using KeyOwner = std::unique_ptr<EVP_PKEY, OpenSslFreer<EVP_PKEY, EVP_PKEY_free>>;
using DigestOwner = std::unique_ptr<EVP_MD_CTX, OpenSslFreer<EVP_MD_CTX, EVP_MD_CTX_free>>;

// Throws PublishError when `keyFile` cannot be read or holds no P-256 private key.
KeyOwner ReadPrivateKey(const std::string& keyFile);
