// Whole-file reads and writes and other small things the component tests ask of files
// and of their environment.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The whole content of `path`; nothing when it cannot be opened.
std::optional<std::string> ReadWhole(const std::string& path);
// Makes `path` hold exactly `content`.
void WriteWhole(const std::string& path, const std::string& content);
// The names of the files (not the folders) directly in `folder`, sorted.
std::vector<std::string> FileNamesIn(const std::string& folder);
// Whether a file or folder `path` exists.
bool Exists(const std::string& path);
// The environment variable `name`, "" when it is not set.
std::string Env(const char* name);
