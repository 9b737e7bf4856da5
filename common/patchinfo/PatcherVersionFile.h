// The bootstrap's version file, "Patcher.dat" locally and on the server: three items
// separated by white space, two words that carry no meaning for the comparison and the
// version number, for example "Patcher version 1.0". Whatever follows the number is
// ignored. Portable: no <windows.h>.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Hands out the text one character at a time; false at its end.
using VersionCharSource = std::function<bool(char&)>;

// The items read the way the C runtime's formatted input reads "%s %s %f": white space
// before each item is skipped; a word is a run of characters other than white space; the
// number is read as strtof reads it (sign, decimals, exponent, "inf", "nan", ...), from
// the run of characters that follows the second word.
//
// Each word must fit a 12-byte buffer, that is hold at most 11 characters; a longer
// word makes the text unreadable: the result is 0 and `version` is left as it was.
// Otherwise the result is 1, and `version` receives the number when there is one that
// parses; a missing item, or a third item that is no number, leaves it as it was.
int ParseVersionItems(const VersionCharSource& next, float& version);
// The same from the whole of `text`.
int ParseVersionText(std::string_view text, float& version);

// Opens `fileName` as text for reading and reads its items as ParseVersionItems does.
// 0, with `version` unchanged, when the file does not open or cannot be read as above;
// otherwise 1. A read error part-way counts as the end of the text.
int ReadVersionFile(const std::string& fileName, float& version);
