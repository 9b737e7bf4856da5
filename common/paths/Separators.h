// The one mapping between the two spellings of a path: "\" in local names, "/" in server
// addresses. Byte by byte, as the update list's paths are written. Portable.
#pragma once

#include <string>

// `path` with every "\" and "/" written as `separator`.
std::string WithSeparators(std::string path, char separator);
