// The check of the manifest's signature with the platform's cryptography: ECDSA on the
// curve P-256 over the SHA-256 of the manifest (CNG, BCryptVerifySignature).
#pragma once

#include <vector>

#include "common/signed/PublisherKeys.h"
#include "common/signed/Sha256Digest.h"

// True when `signature` is a valid signature of `digest` by one of `keys`.
bool SignedByOneOf(const Sha256Digest& digest, const EcSignature& signature, const std::vector<EcPublicKey>& keys);
