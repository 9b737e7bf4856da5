#include "framework/system/FileTime.h"

#include <limits>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11'644'473'600;
constexpr std::uint64_t kEpochTicks = static_cast<std::uint64_t>(kEpochDifference) * kTicksPerSecond;
// File times are signed 64-bit values inside the system; the top bit marks them invalid.
constexpr std::uint64_t kLimitTicks = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

} // namespace

CTime CTimeFromFileTime(std::uint64_t ticks) noexcept
{
    if (ticks < kEpochTicks || ticks > kLimitTicks)
        return CTime();
    return CTime(static_cast<std::int64_t>((ticks - kEpochTicks) / kTicksPerSecond));
}

std::optional<std::uint64_t> FileTimeFromCTime(CTime time) noexcept
{
    constexpr std::int64_t kLimitSeconds = static_cast<std::int64_t>(kLimitTicks / kTicksPerSecond);
    const std::int64_t seconds = time.GetTime();
    // Compared before adding, so that the sum cannot overflow.
    if (seconds < -kEpochDifference || seconds > kLimitSeconds - kEpochDifference)
        return std::nullopt;
    return static_cast<std::uint64_t>(seconds + kEpochDifference) * kTicksPerSecond;
}
