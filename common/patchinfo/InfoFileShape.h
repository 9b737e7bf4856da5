// Whether a fetched information file holds what its format promises, judged once over
// its bytes before the cycle reads it: a file that does not is one that did not open.
// The file is looked at in the pieces the information readers take (text mode, at most
// 259 characters a read). Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The version file "tempversion.dat": no NUL byte, at least three lines, and the third
// a whole decimal number in the 32-bit range (blanks around it allowed). That number,
// or nullopt when the file is missing or does not hold this.
std::optional<std::int32_t> CheckedPublishedVersion(const std::string& path);

enum class ListShape {
    sound,
    unreadable,     // missing, or a read failed
    badContent,     // a NUL byte, no "[OLDVERSION]" on line 1, no number on line 6, no "[ALLFILES]"
    otherVersion,   // line 6 is not the version that the version file publishes
};

// The update list "temp.dat", published for `published`: no NUL byte, "[OLDVERSION]" in
// its first line, line 6 the number `published` in the form above, and a section line
// (one that starts with "[") holding "[ALLFILES]". Reads the file once, in blocks.
ListShape CheckUpdateList(const std::string& path, std::int32_t published);
