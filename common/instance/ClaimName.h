// The name under which a launcher claims its game folder. Portable.
#pragma once

#include <string>

// The session-wide object name for the game folder `folder`: a full path in UTF-16,
// already upper-cased as the file system compares names. Spellings of one folder that
// differ only in trailing separators give one name; the path itself is hashed, since an
// object name may not hold a backslash.
std::string ClaimNameOf(std::u16string folder);
