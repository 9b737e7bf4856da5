/*
 * Converts between bytes and hex text. DecodeHex does the strict reading, and ParseDigest applies
 * it to the 32 bytes of a digest.
 */
#include "common/signed/Sha256Digest.h"

#include "common/http/SignerList.h"

namespace {
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

std::string DigestHex(const Sha256Digest& digest) { return ToHex(digest.data(), digest.size()); }

bool DecodeHex(std::string_view hex, unsigned char* out, std::size_t size)
{
    // Checked first, so the loop cannot read past the end of `hex` and an odd length is refused.
    if (hex.size() != size * 2)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first digit is the high half: "a3" gives 10 * 16 + 3 = 163.
        out[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

std::optional<Sha256Digest> ParseDigest(std::string_view hex)
{
    Sha256Digest digest{};
    if (!DecodeHex(hex, digest.data(), digest.size()))
        return std::nullopt;
    return digest;
}
