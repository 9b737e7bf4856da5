#include "framework/window/Pace.h"

#include <windows.h>

namespace {
long long Frequency() noexcept
{
    static const long long frequency = [] {
        LARGE_INTEGER value;
        ::QueryPerformanceFrequency(&value);
        return value.QuadPart;
    }();
    return frequency;
}
}  // namespace

Pace::Pace(double intervalSeconds) noexcept
    : m_interval(static_cast<long long>(intervalSeconds * static_cast<double>(Frequency())))
{
}

bool Pace::Due() noexcept
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    if (now.QuadPart < m_next)
        return false;
    m_next = now.QuadPart + m_interval;
    return true;
}
