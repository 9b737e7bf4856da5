// What a game folder remembers of the releases it accepted, so that the programs never go
// back: the highest version accepted and the SHA-256 of that release statement. Both the
// launcher and the bootstrap keep it (ReleaseFloorFile.h) and judge every signed
// statement against it before anything it names is used. Portable.
//
// Text, "\n" line ends:
//   KVL-HIGHEST 1
//   version <decimal>
//   release <64 hex digits>
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/signed/ReleaseStatement.h"
#include "common/signed/Sha256Digest.h"

struct ReleaseFloor {
    std::int32_t version = 0;
    Sha256Digest release{};  // the statement's bytes, signature included
};

// A player's clock may run this far ahead of the publisher's: a statement is believed
// until this long after its expiry.
inline constexpr std::int64_t kClockSkewSeconds = 86400;

enum class ReleaseVerdict {
    accepted,
    older,       // a lower version than the floor, or the floor's version with other bytes
    expired,     // past its expiry (and the skew)
};

// Judges the statement `release` (whose bytes hash to `digest`) at the moment `now`
// against `floor` (none: nothing accepted yet).
ReleaseVerdict JudgeRelease(const ReleaseStatement& release, const Sha256Digest& digest,
                            const std::optional<ReleaseFloor>& floor, std::int64_t now);

// True when accepting `release` raises the floor.
bool RaisesFloor(const ReleaseStatement& release, const std::optional<ReleaseFloor>& floor);

namespace ReleaseFloorText {
std::string Compose(const ReleaseFloor& floor);
// Nothing for a text of another form.
std::optional<ReleaseFloor> Parse(std::string_view text);
}  // namespace ReleaseFloorText
