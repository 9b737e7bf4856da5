// Conversion of an archive's DOS time stamp into a calendar time.
#pragma once

#include <cstdint>

#include "framework/system/CTime.h"

// `dosDateTime` holds the DOS time in its low 16 bits and the DOS date in its high 16 bits.
// The stamp is a wall-clock time of the machine's time zone; whether daylight saving was
// in force is left to the zone's rules. Parts out of range (month 0, day 0, hour 31, ...)
// roll over into the neighbouring units, as mktime does.
CTime DosDateTimeToTime(std::uint32_t dosDateTime);
