// The release floor (ReleaseFloor.h) in the game folder, read and written by both
// programs. Windows only.
#pragma once

#include <optional>
#include <string>

#include "common/signed/ReleaseFloor.h"

// The floor at `path`; nothing when there is none. A file that is not one counts as none,
// so that a damaged copy never keeps a folder from updating for good.
std::optional<ReleaseFloor> ReadReleaseFloor(const std::string& path);

// Writes `floor` to `path`, beside it first and then in its place: a run ended part-way
// leaves the old floor or the new one. False when it could not be written.
bool WriteReleaseFloor(const std::string& path, const ReleaseFloor& floor);
