// The version of the program KVL.exe, as "KVL.dat" (installed) and "tempKVL.dat"
// (published) state it in their first line: "version = %f". Portable.
#pragma once

#include <string>
#include <string_view>

#include "common/patchinfo/InfoLineReader.h"

// The number in a first line of the form "version", optional blanks, "=", optional
// blanks, a decimal floating-point number, held as a 32-bit float; 0.0 when the line
// does not have this form.
float ParseKvlVersionLine(std::string_view line);

// The version in the first of `lines`; 0.0 when there is none or it does not have the
// form above.
float ReadKvlVersion(InfoLines& lines);
// The same from the file `path`; 0.0 when the file is missing.
float ReadKvlVersion(const std::string& path);

// Whether the two versions name the same program: exact equality of the floats, so that
// "1.5" and "1.50" match; a value that is not a number matches nothing, itself included.
bool SameKvlVersion(float installed, float published) noexcept;
