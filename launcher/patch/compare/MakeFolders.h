// Creating the chain of folders that will receive a file about to be fetched.
#pragma once

#include <windows.h>

#include <string>

// `path` is a folder path relative to the current folder, backslash separators. Creates
// every missing folder along it. TRUE when `path` names an existing folder at the end
// (also when it already did and nothing was created); FALSE otherwise, for instance
// when a file of that name is in the way. Never throws.
BOOL MakeFolders(const std::string& path);
