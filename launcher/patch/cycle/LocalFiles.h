// Replacing and removing files of the game folder whatever their read-only attribute:
// game files are often installed read-only, and a leftover working file must never
// survive because of it. Windows only.
#pragma once

#include <string>

// A copy is made beside its target under this ending, which no game file uses, and
// replaces the target only when it is whole.
inline constexpr char kCopySuffix[] = ".kvlcopy";

// Copies `from` over `to`, read-only or not: the copy is made beside `to` and replaces
// it in one step. True when it succeeded; `to` is then exactly `from`. False when it
// failed; `to` is then exactly as it was (content, read-only attribute, times).
bool CopyOverFile(const std::string& from, const std::string& to);

// Deletes `path`, read-only or not; a missing file is no error. A file that cannot be
// deleted keeps its read-only attribute.
void DeleteLocalFile(const std::string& path);
