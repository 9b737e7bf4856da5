// The publisher's public keys that the programs accept (a build setting) and the
// manifest's signature, in the forms the platform's ECDSA P-256 check takes. Portable.
//
// A key is written as the hex of its DER SubjectPublicKeyInfo, as
// `openssl pkey -pubin -outform DER | xxd -p` prints it; the list separates keys by ";"
// so that a studio can accept its next key beside the current one while it rotates.
// The signature file holds the signature as 128 hex digits, r then s, each 32 bytes.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The curve point X then Y, 32 bytes each.
using EcPublicKey = std::array<unsigned char, 64>;
using EcSignature = std::array<unsigned char, 64>;

// Every well-formed P-256 key of `list`; blanks around entries are ignored, an entry
// that is no P-256 SubjectPublicKeyInfo is left out (it could match nothing).
std::vector<EcPublicKey> ParsePublisherKeys(std::string_view list);

// The signature that `text` holds (128 hex digits, an optional line end after them).
std::optional<EcSignature> ParseSignatureText(std::string_view text);
