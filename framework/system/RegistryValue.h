// Reading the default value of a registry key as the installation writes it: a string
// of the game folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "framework/system/WinHandles.h"

// `root`\`keyPath` opened with `access`; an empty owner when it does not open.
ScopedRegKey OpenRegistryKey(HKEY root, const std::string& keyPath, REGSAM access);

// The default (unnamed) value of `root`\`keyPath`, opened with `access`, read into a
// buffer of `bufferSize` bytes. Nothing when the key does not open, the query fails, or
// the value does not fit the buffer with its terminating zero (so the result is always
// a complete string).
std::optional<std::string> ReadRegistryDefaultValue(HKEY root, const std::string& keyPath, REGSAM access,
                                                    DWORD bufferSize);
