// Where the published tree keeps a file under its content's name: every archive and every
// information file a pass reads besides the release statement, and the manifest itself,
// lie in "Objects/" below the server folder under the SHA-256 of their bytes, and are
// never written again once there. Caches may keep them for good: an address of this kind
// always answers with the same bytes. Portable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/signed/Sha256Digest.h"

inline constexpr char kObjectFolder[] = "Objects/";

// The object of the content `digest` that the tree lists as `treeName` (its name below
// the server folder): "Objects/<first two hex digits>/<64 hex digits><ending>", the ending
// being the name's own (".zip", ".dat") when it is a dot and one to four letters or
// digits, so that a cache's rules by ending apply to it; otherwise none. A name that is
// already an object's address (IsObjectAddress) is its own object.
std::string ObjectName(const Sha256Digest& digest, std::string_view treeName);

// The object of a delta that turns the content `from` into the content `to`: named by
// the two, "Objects/<first two hex digits of to>/<from>-<to>.zst", so that a launcher
// holding `from` finds it by one look in the manifest. The manifest lists a delta under
// this very name (with the size and SHA-256 of the delta's own bytes): a launcher that
// knows nothing of deltas never asks for it, and reads the tree as before.
std::string DeltaObjectName(const Sha256Digest& from, const Sha256Digest& to);
// True when a manifest's `name` is itself the address of an object (a delta's).
bool IsObjectAddress(std::string_view name);
// The content a delta's object name (DeltaObjectName) turns into; nothing for any other name.
std::optional<Sha256Digest> DeltaTarget(std::string_view name);

// The name of the manifest's own object in the manifest's records and the statement.
inline constexpr char kManifestTreeName[] = "Patchinfo/Manifest.dat";
