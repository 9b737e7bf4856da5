// The one check of every path that comes from the patch server or from a file list
// before it names a local file: such paths are relative to the game folder and must
// stay inside it. Portable.
#pragma once

#include <string_view>

// True when `path` reaches outside the game folder: it begins with "\" or "/", contains
// ":" (a drive or a stream), or has a ".." component (components split at "\" and "/").
// The test is byte-wise: a double-byte character whose second byte is "\" can only make
// a harmless name look dangerous, never the reverse.
bool LeavesGameFolder(std::string_view path) noexcept;
