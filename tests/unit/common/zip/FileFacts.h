// What the platform itself reports about a file, for checking what the reader set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FileFacts {
    std::int64_t lastWrite = 0;               // seconds since 1970, UTC
    std::int64_t lastAccess = 0;
    std::optional<std::int64_t> creation;     // when the platform keeps one
    bool readOnly = false;
    std::optional<std::uint32_t> attributes;  // Windows file attributes, on Windows
};

// Throws std::runtime_error when the file cannot be examined.
FileFacts ReadFileFacts(const std::string& path);
// Removes the file, read-only or not; nothing when it does not exist.
void RemoveTestFile(const std::string& path);
// Creates the folder when it does not exist.
void MakeTestFolder(const std::string& path);
