// Copying a working file over a file of the game folder whatever its read-only
// attribute: game files are often installed read-only. (Removing one is the framework's
// DeleteFileAnyway.) Windows only.
#pragma once

#include <string>

// Copies `from` over `to`, read-only or not: the copy is made beside `to` and replaces
// it in one step. True when it succeeded; `to` is then exactly `from`. False when it
// failed; `to` is then exactly as it was (content, read-only attribute, times).
bool CopyOverFile(const std::string& from, const std::string& to);
