// Whether the local copy of one update-list entry is already what the server publishes.
// The step that scans the update list asks this once per entry it considers.
#pragma once

#include <cstdint>
#include <string>

// `localPath` is relative to the current folder (the game folder), `serverPath` is the
// entry's server path (it only matters for the theme exception), `listedSize` and
// `listedTime` (seconds) come from the entry line.
// True: the local file is current and the entry is dropped. False: it must be fetched;
// also when the file is missing, cannot be examined, or its path is over 259 characters.
// Never throws.
bool IsLocalFileCurrent(const std::string& localPath, const std::string& serverPath, std::uint32_t listedSize,
                        std::int64_t listedTime);

// The same answer, and of an entry to fetch whether no file is there at all (`absent`:
// the system said so) or one that differs or cannot be examined (`stale`).
enum class LocalCopy { current, stale, absent };
LocalCopy CompareLocalFile(const std::string& localPath, const std::string& serverPath, std::uint32_t listedSize,
                           std::int64_t listedTime);
