// Finding the game folder of an installed game and making it the current folder.
#pragma once

#include <string>

// Opens HKEY_CURRENT_USER\`regKey` for reading, and when that fails once more in the
// 32-bit registry view. When neither opens (a copied, not installed, game), the current
// folder becomes the default installation folder "C:/Ostrel/KVL" if it exists. When the
// key opens, its default value names the folder; a value that cannot be read, or that
// does not fit 200 bytes with its terminator, leaves the current folder as it is, and
// so does a folder that does not exist.
void EnterGameFolder(const std::string& regKey);
