/*
 * Takes the system clock's whole seconds, widened to 64 bits where needed.
 */
#include "framework/system/CTime.h"

#include <ctime>

CTime CTime::Now() noexcept
{
#ifdef _WIN32
    return CTime(::_time64(nullptr));
#else
    return CTime(static_cast<std::int64_t>(::time(nullptr)));
#endif
}
