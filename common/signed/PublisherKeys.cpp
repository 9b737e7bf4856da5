#include "common/signed/PublisherKeys.h"

#include <string>

#include "common/signed/Sha256Digest.h"

namespace {

// Every P-256 SubjectPublicKeyInfo starts with these bytes (the algorithm
// id-ecPublicKey with prime256v1, then the bit string of an uncompressed point, 04);
// only the 64 bytes of the point follow.
constexpr std::string_view kP256KeyPrefix = "3059301306072a8648ce3d020106082a8648ce3d03010703420004";

std::string_view Trim(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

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
    while (!list.empty()) {
        const auto end = list.find(';');
        const std::string_view entry = Trim(list.substr(0, end));
        EcPublicKey key{};
        if (StartsWithNoCase(entry, kP256KeyPrefix) &&
            DecodeHex(entry.substr(kP256KeyPrefix.size()), key.data(), key.size()))
            keys.push_back(key);
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return keys;
}

std::optional<EcSignature> ParseSignatureText(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    EcSignature signature{};
    if (!DecodeHex(text, signature.data(), signature.size()))
        return std::nullopt;
    return signature;
}
