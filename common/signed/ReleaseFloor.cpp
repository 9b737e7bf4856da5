/*
 * Keeps a game folder from going back to an earlier release. JudgeRelease compares a statement
 * with the remembered floor and the clock, RaisesFloor tells whether the floor should move up, and
 * ReleaseFloorText turns the floor into text and back. Nothing is stored here; the caller passes
 * the floor in and writes the new one.
 */
#include "common/signed/ReleaseFloor.h"

#include "common/signed/DecimalText.h"

namespace {
constexpr std::string_view kHeader = "KVL-HIGHEST 1\n";
constexpr std::string_view kVersion = "version ";
constexpr std::string_view kRelease = "release ";
}  // namespace

ReleaseVerdict JudgeRelease(const ReleaseStatement& release, const Sha256Digest& digest,
                            const std::optional<ReleaseFloor>& floor, std::int64_t now)
{
    // Older data first: a replayed statement is refused as old whether or not it expired.
    if (floor && (release.version < floor->version || (release.version == floor->version && digest != floor->release)))
        return ReleaseVerdict::older;
    // The first test keeps the difference positive. With an expiry of 1000000, the moment 1086400
    // is still accepted and 1086401 is expired.
    if (now > release.expires && now - release.expires > kClockSkewSeconds)
        return ReleaseVerdict::expired;
    return ReleaseVerdict::accepted;
}

bool RaisesFloor(const ReleaseStatement& release, const std::optional<ReleaseFloor>& floor)
{
    // The accepted version offered again returns false, so the floor need not be rewritten.
    return !floor || release.version > floor->version;
}

namespace ReleaseFloorText {

std::string Compose(const ReleaseFloor& floor)
{
    return std::string(kHeader) + std::string(kVersion) + std::to_string(floor.version) + "\n" +
           std::string(kRelease) + DigestHex(floor.release) + "\n";
}

std::optional<ReleaseFloor> Parse(std::string_view text)
{
    if (text.substr(0, kHeader.size()) != kHeader)
        return std::nullopt;
    text.remove_prefix(kHeader.size());
    const auto versionEnd = text.find('\n');
    if (versionEnd == std::string_view::npos || text.substr(0, kVersion.size()) != kVersion)
        return std::nullopt;
    // The prefix was matched above and holds no "\n", so versionEnd is at least kVersion.size()
    // and the subtraction cannot wrap.
    const std::string_view digits = text.substr(kVersion.size(), versionEnd - kVersion.size());
    // Ten digits are enough for 2147483647, the highest version; the range check below makes the
    // later cast to int32 lossless.
    const auto version = digits.size() > 10 ? std::nullopt : ParseDecimal(digits);
    if (!version || *version > INT32_MAX)
        return std::nullopt;
    text.remove_prefix(versionEnd + 1);
    // The rest must be exactly 8 + 64 + 1 = 73 bytes, so anything after the digest's line refuses
    // the text.
    if (text.size() != kRelease.size() + 64 + 1 || text.substr(0, kRelease.size()) != kRelease || text.back() != '\n')
        return std::nullopt;
    const auto digest = ParseDigest(text.substr(kRelease.size(), 64));
    if (!digest)
        return std::nullopt;
    return ReleaseFloor{static_cast<std::int32_t>(*version), *digest};
}

}  // namespace ReleaseFloorText
