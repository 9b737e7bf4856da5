// Whether a file of the build holds what a published archive delivers, read with the
// launcher's own ZIP reader: a file rebuilt without change keeps its published entry,
// so that no player fetches it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// True when the first entry of `archivePath` unpacks to exactly the bytes of `filePath`
// and passes its CRC check. False when they differ or the archive cannot be read.
bool SameContent(const std::string& filePath, const std::string& archivePath);

// The CRC-32 of the first entry of `archivePath` as its central directory records it;
// nothing when the archive cannot be read.
std::optional<std::uint32_t> ArchivedCrc(const std::string& archivePath);

// The CRC-32 of the bytes of `filePath`; nothing when it cannot be read.
std::optional<std::uint32_t> FileCrc(const std::string& filePath);

// True when the two files hold the same bytes; false when they differ or one cannot be read.
bool SameFileBytes(const std::string& a, const std::string& b);
