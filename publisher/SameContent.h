// Whether a file of the build holds what a published archive delivers, read with the
// launcher's own ZIP reader: a file rebuilt without change keeps its published entry,
// so that no player fetches it again.
#pragma once

#include <string>

// True when the first entry of `archivePath` unpacks to exactly the bytes of `filePath`
// and passes its CRC check. False when they differ or the archive cannot be read.
bool SameContent(const std::string& filePath, const std::string& archivePath);

// True when the two files hold the same bytes; false when they differ or one cannot be read.
bool SameFileBytes(const std::string& a, const std::string& b);
