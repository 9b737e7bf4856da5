// The folder parts of a local path. Paths are multibyte text in the system's ANSI code
// page, where the second byte of a double-byte character may have the value of "\"; such
// a byte never counts. Windows takes "/" for a separator as well as "\". Portable: the
// caller says which bytes begin a double-byte character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using LeadByteTest = bool (*)(unsigned char byte);

// The positions of the separators of `path`, first to last, walking it character by
// character.
std::vector<std::size_t> SeparatorPositions(std::string_view path, LeadByteTest isLeadByte);

// The text before the last separator; nullopt when the path holds none.
std::optional<std::string> FolderOfPath(std::string_view path, LeadByteTest isLeadByte);

// The text up to and including the last separator; "" for a bare name.
std::string FolderPrefixOfPath(std::string_view path, LeadByteTest isLeadByte);
// Its length, without making it: for callers that look at every listed path.
std::size_t FolderPrefixLength(std::string_view path, LeadByteTest isLeadByte);

// Whether `byte` begins a double-byte character in the system's ANSI code page.
// Windows tree only.
bool IsAnsiLeadByte(unsigned char byte);
