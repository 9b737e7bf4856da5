// The release statement "Patchinfo/Release.dat": the one small file of the published tree
// that a player must get fresh. It says which version the tree publishes, when it was
// published, until when the statement may be believed, and which manifest lists the
// version's files (by the manifest's SHA-256 and size; the manifest itself is an object,
// see ObjectNames.h). Everything else a pass reads is named by its hash in that manifest,
// so one statement fixes the whole version.
//
// Text, "\n" line ends, every line in this order:
//   KVL-RELEASE 1
//   version <decimal, 1 to 2147483647>
//   published <UTC, as UtcText.h writes it>
//   expires <UTC>
//   manifest <64 hex digits> <size in decimal>
//   signature <128 hex digits>        (only when a publisher key signed it)
// The signature is over every byte before its line. Portable; it trusts nothing of the
// text, which comes from the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/signed/PublisherKeys.h"
#include "common/signed/Sha256Digest.h"

struct ReleaseStatement {
    std::int32_t version = 0;
    std::int64_t published = 0;  // seconds since 1970, UTC
    std::int64_t expires = 0;
    Sha256Digest manifestDigest{};
    std::uint64_t manifestSize = 0;
};

struct ReadRelease {
    ReleaseStatement statement;
    std::string_view signedPart;          // the bytes the signature is over
    std::optional<EcSignature> signature;  // none in a tree published without a key
};

namespace ReleaseText {
inline constexpr std::string_view kHeader = "KVL-RELEASE 1";

// The statement's text up to its signature: what the publisher signs.
std::string SignedPart(const ReleaseStatement& statement);
// The line that follows it in a signed statement.
std::string SignatureLine(const EcSignature& signature);

// What `text` states; nothing when any line breaks the format above. The views point
// into `text`.
std::optional<ReadRelease> Parse(std::string_view text);
}  // namespace ReleaseText
