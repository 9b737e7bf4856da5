// Conversions between file times as Windows stores them (a 64-bit count of 100 ns
// ticks since 1601-01-01 00:00 UTC) and CTime. Plain arithmetic: no time zone takes
// part, so a time read and written back is the same second.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/system/CTime.h"

// Whole seconds (a fraction is dropped). A file time the calendar time cannot stand
// for gives CTime 0, the framework's "no time": 0 itself (never set), a time before
// 1970 and a value with the top bit set (not a valid file time).
CTime CTimeFromFileTime(std::uint64_t ticks) noexcept;

// The file time of `time`; nothing when a file time cannot hold it (before 1601, or
// beyond the top-bit limit, some 29000 years from now).
std::optional<std::uint64_t> FileTimeFromCTime(CTime time) noexcept;
