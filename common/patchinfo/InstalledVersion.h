// The installed patch version: line 6 of the header of the applied update list
// ("UpdateList.dat"), whose first line carries "[OLDVERSION]". Portable.
#pragma once

#include <cstdint>
#include <string>

#include "common/patchinfo/InfoLineReader.h"

// Reads the version from the list's lines: when its first line contains "[OLDVERSION]",
// the sixth line read with atoi (see InfoNumbers::ToInt32). 0 when its first line lacks
// the marker, or it ends before a sixth line.
std::int32_t ReadInstalledVersion(InfoLines& lines);
// The same from the list at `path`; 0 when the file is missing.
std::int32_t ReadInstalledVersion(const std::string& path);
