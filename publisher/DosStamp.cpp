/*
 * Clamps a time to the DOS range, rounds it down to an even second and packs its UTC calendar
 * fields into one 32-bit value, returned with the rounded time.
 */
#include "publisher/DosStamp.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono;

// 1980-01-01 00:00:00 and 2107-12-31 23:59:58 UTC.
constexpr std::int64_t kEarliest = 315532800;
constexpr std::int64_t kLatest = 4354819198;

}  // namespace

DosStamp DosStampOf(std::int64_t mtime)
{
    // Calendar arithmetic, not the runtime: no zone of the publishing machine takes part.
    const std::int64_t t = std::clamp(mtime, kEarliest, kLatest) / 2 * 2;
    const sys_days day = floor<days>(sys_seconds(seconds(t)));
    const year_month_day date(day);
    const std::int64_t second = t - std::int64_t(day.time_since_epoch().count()) * 86400;

    // Year since 1980 from bit 9, month from bit 5, day below: 1980-01-01 gives 0x0021.
    const auto dosDate = static_cast<std::uint32_t>((int(date.year()) - 1980) << 9 |
                                                    unsigned(date.month()) << 5 | unsigned(date.day()));
    const auto dosTime = static_cast<std::uint32_t>((second / 3600) << 11 | (second / 60 % 60) << 5 | (second % 60) / 2);
    return {dosDate << 16 | dosTime, t};
}
