/*
 * Gives seconds from an unspecified start; only differences between readings mean anything.
 */
#include "BareClock.h"

#include <windows.h>

double BareSeconds()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}
