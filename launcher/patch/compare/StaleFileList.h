// Reading the deletion list out of an installed update list. Portable.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Reads `list` (an open text stream) to its end in reads of 255 bytes, and calls
// `remove` with every path that the lines after the first line containing
// "[DELETEFILES]" name, with its line terminator taken off. Passed over, since they
// name no file of the game folder: empty lines, lines that leave the game folder
// (LeavesGameFolder), lines holding a zero byte, and lines that do not fit into one
// read (more than 254 characters before the terminator), whose pieces are not paths.
void ForEachStaleFile(std::FILE* list, const std::function<void(const std::string&)>& remove);
