// Whether a publishing run keeps the key that the players' programs know: the key given
// against the one that signed the published manifest, and against the public keys the
// programs were built with. One backend per platform: OpenSSL on the host; the Windows
// build signs nothing.
#pragma once

#include <string>

// True when the private key in `keyFile` (PEM, P-256) made `signatureFile`, the
// signature of `manifestFile`. Throws PublishError when the key cannot be read.
bool KeySignedManifest(const std::string& keyFile, const std::string& manifestFile, const std::string& signatureFile);

// The public half of the key in `keyFile`, as the build setting KVL_PUBLISHER_KEYS
// writes it: lower-case hex of its DER SubjectPublicKeyInfo.
std::string PublicKeyHex(const std::string& keyFile);
