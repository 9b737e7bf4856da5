// One file of the game build folder, as the walk of the folder finds it.
#pragma once

#include <cstdint>
#include <string>

struct BuildFile {
    // Relative to the build folder, "/" between components, in the platform's own name
    // bytes (UTF-8 on the host, the ANSI code page on Windows).
    std::string path;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;          // last write, seconds since 1970-01-01 00:00 UTC
    std::uint32_t attributes = 0;    // Windows attributes: read-only, hidden, system, archive
};

// The attribute bits an archive entry carries over to the player's copy.
inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeHidden = 0x02;
inline constexpr std::uint32_t kAttributeSystem = 0x04;
inline constexpr std::uint32_t kAttributeArchive = 0x20;
inline constexpr std::uint32_t kPublishedAttributes =
    kAttributeReadOnly | kAttributeHidden | kAttributeSystem | kAttributeArchive;
