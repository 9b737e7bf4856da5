// The folder part of a local path: everything before its last backslash. Paths are
// multibyte text in the system's ANSI code page, where the second byte of a double-byte
// character may have the value of "\"; such a byte never counts. Portable: the caller
// says which bytes begin a double-byte character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

using LeadByteTest = bool (*)(unsigned char byte);

// The text before the last backslash, walking the path character by character;
// nullopt when the path holds no backslash.
std::optional<std::string> FolderOfPath(std::string_view path, LeadByteTest isLeadByte);
