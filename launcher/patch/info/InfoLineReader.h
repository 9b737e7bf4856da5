// The one way the patch information files are read: text mode (a CR LF pair reads as a
// line feed), one read of at most 259 characters at a time, as into a 260-byte buffer.
// A longer line comes back in pieces, one per read. Portable.
#pragma once

#include <string>

#include "framework/CStdioFile.h"

namespace InfoLineReader {

// The largest piece one read returns, its line feed included.
inline constexpr unsigned kBufferSize = 260;

// Opens `path` for reading in text mode, sharing it as the C runtime's fopen does; false
// when it does not open.
bool Open(CStdioFile& file, const std::string& path);

// The next piece, with its line feed when the line ended within it. False at the end of
// the file.
bool ReadLine(CStdioFile& file, std::string& line);

// Reads and discards up to `count` pieces; false when the file ended first.
bool SkipLines(CStdioFile& file, int count);

}  // namespace InfoLineReader
