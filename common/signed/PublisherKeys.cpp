/*
 * Turns hex text into the 64-byte arrays for keys and signatures. A key entry must begin with the
 * fixed P-256 prefix and the rest must decode to exactly one point, while a signature text is
 * decoded whole. DecodeHex enforces the length in both cases.
 */
#include "common/signed/PublisherKeys.h"

#include <string>

#include "common/signed/Sha256Digest.h"
#include "common/text/ListText.h"

namespace {

// Every P-256 SubjectPublicKeyInfo starts with these bytes (the algorithm
// id-ecPublicKey with prime256v1, then the bit string of an uncompressed point, 04);
// only the 64 bytes of the point follow.
constexpr std::string_view kP256KeyPrefix = "3059301306072a8648ce3d020106082a8648ce3d03010703420004";

// Folds only A to F of `s`, enough for hex; `prefix` must be in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<EcPublicKey> ParsePublisherKeys(std::string_view list)
{
    std::vector<EcPublicKey> keys;
    for (const std::string_view entry : ListEntries(list)) {
        EcPublicKey key{};
        // The prefix has 54 digits and the point 128, so an accepted entry has exactly 182.
        if (StartsWithNoCase(entry, kP256KeyPrefix) &&
            DecodeHex(entry.substr(kP256KeyPrefix.size()), key.data(), key.size()))
            keys.push_back(key);
    }
    return keys;
}

std::optional<EcSignature> ParseSignatureText(std::string_view text)
{
    // Takes off one line end at most; a second one makes DecodeHex refuse the text.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    EcSignature signature{};
    if (!DecodeHex(text, signature.data(), signature.size()))
        return std::nullopt;
    return signature;
}
