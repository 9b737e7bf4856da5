// The time an archive entry and its entry line carry for a file of the build.
//
// The entry's DOS date and time are the file's last-write time in UTC calendar fields.
// The launcher gives the unpacked file those fields as local wall-clock time of the
// player's zone, and its comparison reads the file's local fields back as UTC, so that
// the value it holds against the list is the fields read as UTC in every zone. That value
// is the entry line's time.
#pragma once

#include <cstdint>

struct DosStamp {
    std::uint32_t dosDateTime = 0;  // DOS time in the low 16 bits, DOS date in the high 16
    std::int64_t listedTime = 0;    // the fields read as UTC: the entry line's time
};

// The stamp of a file last written at `mtime` (seconds since 1970 UTC). DOS times count
// in steps of two seconds from 1980 to 2107: an odd second goes down to the even one
// before it, and a time outside the range is held at its nearest end.
DosStamp DosStampOf(std::int64_t mtime);
