#include "common/patchinfo/LocalTime.h"

#include <chrono>
#include <ctime>

namespace {

// The Windows runtime's 64-bit conversions stop at 3000-12-31 23:59:59 UTC and refuse
// times before 1970; the host's go further. Both worlds keep to the narrower range so
// that a comparison gives the same answer in both.
constexpr std::int64_t kLatestTime = 32535215999;

bool InRange(std::int64_t t) noexcept
{
    return t >= 0 && t <= kLatestTime;
}

std::optional<std::tm> BreakUtc(std::int64_t t)
{
    std::tm fields{};
#ifdef _WIN32
    const __time64_t value = t;
    if (::_gmtime64_s(&fields, &value) != 0)
        return std::nullopt;
#else
    const std::time_t value = static_cast<std::time_t>(t);
    if (!::gmtime_r(&value, &fields))
        return std::nullopt;
#endif
    return fields;
}

std::optional<std::tm> BreakLocal(std::int64_t t)
{
    std::tm fields{};
#ifdef _WIN32
    const __time64_t value = t;
    if (::_localtime64_s(&fields, &value) != 0)
        return std::nullopt;
#else
    const std::time_t value = static_cast<std::time_t>(t);
    if (!::localtime_r(&value, &fields))
        return std::nullopt;
#endif
    return fields;
}

std::int64_t ReadAsLocal(std::tm fields)
{
#ifdef _WIN32
    return ::_mktime64(&fields);
#else
    return static_cast<std::int64_t>(std::mktime(&fields));
#endif
}

// Calendar arithmetic, not the runtime: no zone takes part.
std::int64_t ReadAsUtc(const std::tm& fields)
{
    using namespace std::chrono;
    const sys_days date = year(fields.tm_year + 1900) / month(static_cast<unsigned>(fields.tm_mon + 1)) /
                          day(static_cast<unsigned>(fields.tm_mday));
    return std::int64_t(date.time_since_epoch().count()) * 86400 + fields.tm_hour * 3600 + fields.tm_min * 60 +
           fields.tm_sec;
}

} // namespace

std::optional<std::int64_t> UtcFieldsReadAsLocal(std::int64_t fileTime)
{
    if (!InRange(fileTime))
        return std::nullopt;
    const auto fields = BreakUtc(fileTime);
    if (!fields)
        return std::nullopt;
    // gmtime leaves tm_isdst at 0, so mktime reads the fields as standard time. Its
    // failure value -1 lies outside the range and is refused with the rest.
    const std::int64_t local = ReadAsLocal(*fields);
    if (!InRange(local))
        return std::nullopt;
    return local;
}

std::optional<std::int64_t> LocalFieldsReadAsUtc(std::int64_t fileTime)
{
    if (!InRange(fileTime))
        return std::nullopt;
    const auto fields = BreakLocal(fileTime);
    if (!fields)
        return std::nullopt;
    const std::int64_t utc = ReadAsUtc(*fields);
    if (!InRange(utc))
        return std::nullopt;
    return utc;
}

bool WithinTimeTolerance(std::int64_t a, std::int64_t b) noexcept
{
    // The distance of two signed values always fits an unsigned one.
    const std::uint64_t distance = a >= b ? std::uint64_t(a) - std::uint64_t(b) : std::uint64_t(b) - std::uint64_t(a);
    return distance <= std::uint64_t(kTimeTolerance);
}

bool FileTimeMatchesListed(std::int64_t fileTime, std::int64_t listedTime)
{
    // U is the rule every published list has been made for; W is the one that holds
    // for an unpacked file in every zone. A file current under U stays current.
    const auto u = UtcFieldsReadAsLocal(fileTime);
    if (u && WithinTimeTolerance(*u, listedTime))
        return true;
    const auto w = LocalFieldsReadAsUtc(fileTime);
    return w && WithinTimeTolerance(*w, listedTime);
}
