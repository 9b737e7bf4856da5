#include "tests/support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace {

void SetZone(const std::optional<std::string>& zone)
{
#ifdef _WIN32
    // An empty value removes the variable. Wine's msvcrt, once _tzset has run without
    // TZ, drops the daylight-saving rules of every zone set afterwards; so a removal is
    // not read in, and the last zone stays in force until the next one is set.
    ::_putenv_s("TZ", zone ? zone->c_str() : "");
    if (zone)
        ::_tzset();
#else
    if (zone)
        ::setenv("TZ", zone->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
#endif
}

} // namespace

ScopedTimeZone::ScopedTimeZone(const std::string& zone)
{
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    SetZone(zone);
}

ScopedTimeZone::~ScopedTimeZone()
{
    SetZone(m_previous);
}
