// Replacing and removing files of the game folder whatever their read-only attribute:
// game files are often installed read-only, and a leftover working file must never
// survive because of it. Windows only.
#pragma once

#include <string>

// Copies `from` over `to`, clearing the read-only attribute of `to` first. True when
// the copy succeeded; `to` is then exactly `from`.
bool CopyOverFile(const std::string& from, const std::string& to);

// Deletes `path` (clearing its read-only attribute first); a missing file is no error.
void DeleteLocalFile(const std::string& path);
