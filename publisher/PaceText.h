// Sizes, times and the pace of a long write as a terminal shows them. Portable.
#pragma once

#include <cstdint>
#include <string>

// "12.3 MB", "512 bytes": sizes as a person reads them.
std::string SizeText(std::uint64_t bytes);

// "12.3 MB/s, 8 s left": the pace after `seconds` with `done` of `total` bytes written; "" while there is too
// little to tell (under a second, or nothing written yet).
std::string PaceText(std::uint64_t done, std::uint64_t total, double seconds);

// A length of time as a person reads it: "8 s", "3 min 05 s", "1 h 02 min".
std::string DurationText(double seconds);
