// Applying a fetched delta to a file of the game folder. The new contents are written
// beside the file (under PatchInfo::kDeltaResultEnding) and put in its place only when they are whole and have the SHA-256 and
// size that the publisher's manifest lists: whatever delta arrives, the file ends either
// as it was or as the publisher's new file. Windows only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/signed/Sha256Digest.h"
#include "framework/system/CTime.h"

struct DeltaResult {
    std::string path;         // the file to patch, relative to the game folder
    std::uint64_t size = 0;   // the new file's size, as listed
    Sha256Digest digest{};    // and its SHA-256
    CTime written;            // the last-write time the new file is given
};

enum class DeltaOutcome {
    written,   // the file holds the new contents, with the time given
    unusable,  // the delta is damaged, not for this file, or makes another file; nothing changed
    noRoom,    // the files do not fit in the address space or on the disk; nothing changed
    fileError, // a file could not be read, written or replaced; nothing changed
    stopped,   // `keepGoing` said no; nothing changed
};

// Applies the delta at `deltaPath` to `result.path`. `keepGoing` is asked after every
// piece of work (about a megabyte read, written or hashed); false ends the call with
// `stopped`. The delta file is left where it is; no other working file outlives the call.
DeltaOutcome ApplyDelta(const std::string& deltaPath, const DeltaResult& result,
                        const std::function<bool()>& keepGoing);
