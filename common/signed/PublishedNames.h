// Where the release statement, the manifest and its signature lie, on the server and in
// the game folder, and the player's messages for data that is not the publisher's, older
// than what the folder has, or expired. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Published {
// Below the server folder's information folder ("Patchinfo/").
inline constexpr char kRelease[] = "Release.dat";
// The manifest and its detached signature at their fixed addresses, for launchers that
// read the tree before it had a release statement; programs of this build take the
// manifest as the object the statement names.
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

// The server offered a release below the one this folder accepted (`offered` and `held`
// are their versions; the same number when it is the held version with other bytes).
std::string OlderDataMessage(int offered, int held);

// The release statement the server offered expired at `expires` (UtcText.h). `playable`:
// the installed game is whole and may still be started.
std::string ExpiredMessage(const std::string& expires, bool playable);

// The server's files do not agree with its release statement: a file it names is not
// there or not the one it names, and the server itself gave the same (a cache that still
// holds older files, or a release that is being uploaded).
std::string StaleTreeMessage(std::string_view name);
