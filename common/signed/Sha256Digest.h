// A SHA-256 digest and its text form: 64 hex digits. Portable.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

using Sha256Digest = std::array<unsigned char, 32>;

// Lower-case hex of `digest`.
std::string DigestHex(const Sha256Digest& digest);

// Decodes exactly 2 * out.size() hex digits (either case) into `out`; false, with `out`
// unspecified, for any other text.
bool DecodeHex(std::string_view hex, unsigned char* out, std::size_t size);

// The digest written as 64 hex digits, or nothing for any other text.
std::optional<Sha256Digest> ParseDigest(std::string_view hex);
