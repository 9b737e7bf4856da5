#include "common/zip/DosDateTime.h"

#include <ctime>

CTime DosDateTimeToTime(std::uint32_t dosDateTime)
{
    const std::uint32_t time = dosDateTime & 0xFFFF;
    const std::uint32_t date = dosDateTime >> 16;

    std::tm parts{};
    parts.tm_sec = static_cast<int>(2 * (time & 0x1F));
    parts.tm_min = static_cast<int>((time >> 5) & 0x3F);
    parts.tm_hour = static_cast<int>(time >> 11);
    parts.tm_mday = static_cast<int>(date & 0x1F);
    parts.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    parts.tm_year = static_cast<int>(1980 + (date >> 9)) - 1900;
    parts.tm_isdst = -1; // the zone's rules decide, as they did when the stamp was taken

#ifdef _WIN32
    // time_t is 32-bit on the i686 runtime; stamps reach 2107.
    return CTime(::_mktime64(&parts));
#else
    return CTime(static_cast<std::int64_t>(std::mktime(&parts)));
#endif
}
