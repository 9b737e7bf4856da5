// Where the manifest and its signature lie, on the server and in the game folder, and the
// player's message for data that is not the publisher's. Portable.
#pragma once

#include <string>
#include <string_view>

namespace Published {
// Below the server folder's information folder ("Patchinfo/").
inline constexpr char kManifest[] = "Manifest.dat";
inline constexpr char kSignature[] = "Manifest.sig";
// The bootstrap keeps the manifest that its launcher files came with, so that the
// launcher can check its skin before it decodes it.
inline constexpr char kLocalManifest[] = "KVLManifest.dat";
inline constexpr char kLocalSignature[] = "KVLManifest.sig";
// The launcher's working copies during a cycle.
inline constexpr char kFetchedManifest[] = "tempmanifest.dat";
inline constexpr char kFetchedSignature[] = "tempmanifest.sig";
}

// What the player reads when `name` (a name of the published tree) arrived other than
// the publisher signed it, or when the publisher's signature itself does not hold.
std::string NotPublishedMessage(std::string_view name);
