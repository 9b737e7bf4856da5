// Reading the deletion list out of an installed update list. Portable.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/system/CStdioFile.h"

// Hands out the list in pieces as CStdioFile::ReadString reads them into a buffer of
// `size` bytes (at most size - 1 characters, ending after a line feed, then a zero
// byte); false at the end of the list.
using StalePieceReader = std::function<bool(char* buffer, unsigned size)>;

// Reads the list to its end in reads of 255 bytes, and calls
// `remove` with every path that the lines after the first line containing
// "[DELETEFILES]" name, with its line terminator taken off. Passed over, since they
// name no file of the game folder: empty lines, lines that leave the game folder
// (LeavesGameFolder), lines holding a zero byte, and lines that do not fit into one
// read (more than 254 characters before the terminator), whose pieces are not paths.
void ForEachStaleFile(const StalePieceReader& read, const std::function<void(const std::string&)>& remove);

// The same from `list`, open in text mode.
void ForEachStaleFile(CStdioFile& list, const std::function<void(const std::string&)>& remove);
// The same from the text of a list, read as its file would be.
void ForEachStaleFileInText(std::string_view text, const std::function<void(const std::string&)>& remove);
