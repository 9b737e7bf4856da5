#include "launcher/patch/cycle/InFlightCount.h"

#include <cstdlib>

#include <windows.h>

#include "kvl_settings.h"

std::size_t DownloadsInFlightCount()
{
    static const std::size_t count = [] {
        constexpr std::size_t built = KVL_DOWNLOADS_IN_FLIGHT;
        char text[8] = {};
        const DWORD length = ::GetEnvironmentVariableA("KVL_DOWNLOADS_IN_FLIGHT", text, sizeof text);
        if (length == 0 || length >= sizeof text)
            return built;
        const unsigned long asked = std::strtoul(text, nullptr, 10);
        return asked >= 1 && asked < built ? static_cast<std::size_t>(asked) : built;
    }();
    return count;
}
