// Text with file names in the platform's own bytes, written so that a person can read
// it: on a terminal in its own characters, into a pipe or a log as UTF-8. A name this
// system cannot show as a character keeps its bytes as "\xNN", never raw. One backend per
// platform: the host's names are UTF-8, Windows' are in the ANSI code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// `nativeText` as UTF-8.
std::string ReadableText(std::string_view nativeText);

// Writes `nativeText` to `out` (stdout or stderr) as above.
void WriteText(std::FILE* out, std::string_view nativeText);
