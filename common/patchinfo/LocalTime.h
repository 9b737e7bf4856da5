// The time arithmetic of the local file comparison: a local file's last-write time is
// read in two ways, and each reading is held against the time the update list gives.
// Portable; the machine's time zone is the C runtime's (TZ honoured after tzset).
#pragma once

#include <cstdint>
#include <optional>

// How far apart, in seconds, a file's time and the listed time may be and still agree.
inline constexpr std::int64_t kTimeTolerance = 60;

// U: `fileTime` (seconds since 1970-01-01 00:00 UTC) broken into calendar fields in UTC,
// then read back as local time of the machine's zone, with daylight saving off. In a
// zone nine hours ahead of UTC, U = fileTime - 9 * 3600.
// Nothing when the runtime cannot convert: times before 1970 or after the year 3000,
// on either side of the conversion.
std::optional<std::int64_t> UtcFieldsReadAsLocal(std::int64_t fileTime);

// W: `fileTime` broken into the machine's local calendar fields (daylight saving
// included), then read back as if they were UTC. A file unpacked from an archive was
// given its entry's DOS fields as local time, so W is those fields read as UTC, the
// same value in every zone. Nothing outside the range of UtcFieldsReadAsLocal.
std::optional<std::int64_t> LocalFieldsReadAsUtc(std::int64_t fileTime);

// |a - b| <= kTimeTolerance, for any two 64-bit values (no overflow, no truncation).
bool WithinTimeTolerance(std::int64_t a, std::int64_t b) noexcept;

// Whether a local file written at `fileTime` carries the listed time: U or W agrees
// with `listedTime`.
bool FileTimeMatchesListed(std::int64_t fileTime, std::int64_t listedTime);
