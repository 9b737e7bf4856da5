// The version file ("Version.dat", fetched as "tempversion.dat"): line 3 holds the
// published patch version, an integer; every other line is text the launcher ignores.
// Portable.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/InfoLineReader.h"

// Reads the published version from the version file's lines: three lines, the third read
// with atoi (see InfoNumbers::ToInt32). nullopt when the file ends before a third line,
// which leaves the version undefined.
std::optional<std::int32_t> ReadPublishedVersion(InfoLines& lines);
// The same from the open version file.
std::optional<std::int32_t> ReadPublishedVersion(CStdioFile& file);
