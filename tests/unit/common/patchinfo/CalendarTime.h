// Seconds since 1970 of a UTC calendar time, worked out without the C runtime, so that
// expected values do not come from the functions under test.
#pragma once

#include <cstdint>

constexpr std::int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Days from 1970-01-01 in the proleptic Gregorian calendar, counted in 400-year eras
    // of years that start in March, so that the leap day comes last.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = std::int64_t(era) * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

static_assert(UtcSeconds(1970, 1, 1) == 0);
static_assert(UtcSeconds(2000, 3, 1) == 951868800);
static_assert(UtcSeconds(2038, 1, 19, 3, 14, 8) == 2147483648);
