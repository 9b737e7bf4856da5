/*
 * Writes and reads the release statement's text. Parse walks a shrinking view through the fields
 * in their fixed order, checks every value, and returns the statement with the exact bytes its
 * signature covers. It does not verify the signature; that is left to the caller, which also
 * decides whether a statement without one will do. SignedPart followed by SignatureLine gives the
 * signed form that Parse reads.
 */
#include "common/signed/ReleaseStatement.h"

#include "common/http/SignerList.h"
#include "common/signed/DecimalText.h"
#include "common/signed/UtcText.h"

namespace {

// The value of the next line if it is `key`, a blank and a value; `text` moves past it.
std::optional<std::string_view> Field(std::string_view& text, std::string_view key)
{
    const auto end = text.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = text.substr(0, end);
    // The length test comes first, so that key.size() is a valid index, and it also refuses an
    // empty value: "version " fails, "version 7" passes. `text` stays where it was on failure.
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
        return std::nullopt;
    text.remove_prefix(end + 1);
    return line.substr(key.size() + 1);
}

std::optional<std::uint64_t> Decimal(std::string_view digits, std::uint64_t highest)
{
    // The statement's numbers are written without leading zeros: one with them is not its.
    if (digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    const auto value = ParseDecimal(digits);
    if (!value || *value > highest)
        return std::nullopt;
    return value;
}

} // namespace

namespace ReleaseText {

std::string SignedPart(const ReleaseStatement& s)
{
    // Parse accepts just this order, single blanks and "\n" ends. The signature is over these
    // bytes, so a change in spacing here breaks both reading and verification.
    return std::string(kHeader) + "\n" + "version " + std::to_string(s.version) + "\n" + "published " +
           FormatUtc(s.published) + "\n" + "expires " + FormatUtc(s.expires) + "\n" + "manifest " +
           DigestHex(s.manifestDigest) + " " + std::to_string(s.manifestSize) + "\n";
}

std::string SignatureLine(const EcSignature& signature)
{
    return "signature " + ToHex(signature.data(), signature.size()) + "\n";
}

std::optional<ReadRelease> Parse(std::string_view text)
{
    const std::string_view whole = text;
    if (text.substr(0, kHeader.size() + 1) != std::string(kHeader) + "\n")
        return std::nullopt;
    text.remove_prefix(kHeader.size() + 1);
    ReadRelease read;
    // Each call takes its line off `text`, so the order of these four is the order of the lines in
    // the format.
    const auto version = Field(text, "version");
    const auto published = Field(text, "published");
    const auto expires = Field(text, "expires");
    const auto manifest = Field(text, "manifest");
    if (!version || !published || !expires || !manifest)
        return std::nullopt;
    const auto number = Decimal(*version, 2147483647u);
    const auto publishedAt = ParseUtc(*published);
    const auto expiresAt = ParseUtc(*expires);
    const auto blank = manifest->find(' ');
    if (!number || *number == 0 || !publishedAt || !expiresAt || blank == std::string_view::npos)
        return std::nullopt;
    const auto digest = ParseDigest(manifest->substr(0, blank));
    const auto size = Decimal(manifest->substr(blank + 1), UINT64_MAX / 10);
    if (!digest || !size)
        return std::nullopt;
    read.statement = {static_cast<std::int32_t>(*number), *publishedAt, *expiresAt, *digest, *size};
    // Must be taken before the signature line is read off `text`. That line is 10 + 128 + 1 = 139
    // bytes, so in a signed text of 302 bytes the first 163 are the signed part.
    read.signedPart = whole.substr(0, whole.size() - text.size());
    if (text.empty())
        return read;
    const auto signature = Field(text, "signature");
    // The signature's line must be the last: bytes after it would lie outside what was signed.
    if (!signature || !text.empty())
        return std::nullopt;
    EcSignature bytes{};
    if (!DecodeHex(*signature, bytes.data(), bytes.size()))
        return std::nullopt;
    read.signature = bytes;
    return read;
}

}  // namespace ReleaseText
