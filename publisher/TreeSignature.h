// The publisher's signature over what it releases: ECDSA P-256 over the SHA-256 of the
// release statement (and of the manifest at its fixed address, for launchers that read
// the tree before it had a statement), with the studio's private key. The programs built
// with the matching public key use nothing of the tree that the signed statement does
// not name as it is.
#pragma once

#include <string>
#include <string_view>

#include "common/signed/PublisherKeys.h"

// Throws PublishError when `keyFile` cannot be read or holds no P-256 private key (PEM):
// asked before the tree is staged, so that a wrong key costs nothing.
void CheckPublisherKey(const std::string& keyFile);

// The signature of `text` with the private key in `keyFile` (PEM), r then s. Throws
// PublishError when the key cannot be read or is no P-256 key.
EcSignature SignText(const std::string& keyFile, std::string_view text);
