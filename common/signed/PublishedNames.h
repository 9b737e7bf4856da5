// Where the manifest and its signature lie on the server, and the
// player's message for data that is not the publisher's. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Published {
// Below the server folder's information folder ("Patchinfo/").
inline constexpr char kManifest[] = "Manifest.dat";
inline constexpr char kSignature[] = "Manifest.sig";
// Their copies in the game folder: common/patchinfo/GameFolderNames.h.
}

// What a program had put in place of the game before it refused a file.
enum class PlacedBefore {
    nothing,         // no game file was changed
    publishersOnly,  // files of the same pass, every one checked as the publisher's
};

// What the player reads when `name` (a name of the published tree) arrived other than
// the publisher signed it, or when the publisher's signature itself does not hold. It
// claims that no game file was changed only when `placed` says so.
std::string NotPublishedMessage(std::string_view name, PlacedBefore placed = PlacedBefore::nothing);

// What the player reads when the manifest `name` is larger than the `limit` bytes the
// programs read: a tree published too large, not data changed on the way.
std::string TooLargeManifestMessage(std::string_view name, std::uint64_t limit);
