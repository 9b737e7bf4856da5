// Where the published tree keeps a file under its content's name: every archive and every
// information file a pass reads besides the release statement, and the manifest itself,
// lie in "Objects/" below the server folder under the SHA-256 of their bytes, and are
// never written again once there. Caches may keep them for good: an address of this kind
// always answers with the same bytes. Portable.
#pragma once

#include <string>
#include <string_view>

#include "common/signed/Sha256Digest.h"

inline constexpr char kObjectFolder[] = "Objects/";

// The object of the content `digest` that the tree lists as `treeName` (its name below
// the server folder): "Objects/<first two hex digits>/<64 hex digits><ending>", the ending
// being the name's own (".zip", ".dat") when it is a dot and one to four letters or
// digits, so that a cache's rules by ending apply to it; otherwise none.
std::string ObjectName(const Sha256Digest& digest, std::string_view treeName);

// The name of the manifest's own object in the manifest's records and the statement.
inline constexpr char kManifestTreeName[] = "Patchinfo/Manifest.dat";
