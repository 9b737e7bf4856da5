// Copying a working file over a file of the game folder whatever its read-only
// attribute: game files are often installed read-only. (Removing one is the framework's
// DeleteFileAnyway.) Windows only.
#pragma once

#include <string>

// Copies `from` over `to`, clearing the read-only attribute of `to` first. True when
// the copy succeeded; `to` is then exactly `from`.
bool CopyOverFile(const std::string& from, const std::string& to);

