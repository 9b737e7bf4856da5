/*
 * Cuts an address into views without copying. The slash is found first, so a colon in the object
 * name is never taken for a port, and a port that ParsePort refuses fails the whole split.
 */
#include "common/http/HttpAddress.h"

namespace {
std::optional<std::uint16_t> ParsePort(std::string_view digits)
{
    // Five digits at most keep the value at 99999 or below, so it cannot overflow before the range
    // test.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}
}

std::optional<ServerAddress> SplitServerAddress(std::string_view address)
{
    ServerAddress result;
    const auto slash = address.find('/');
    if (slash == std::string_view::npos)
        return result;
    result.host = address.substr(0, slash);
    result.object = address.substr(slash + 1);

    if (const auto colon = result.host.find(':'); colon != std::string_view::npos) {
        const auto port = ParsePort(result.host.substr(colon + 1));
        if (!port)
            return std::nullopt;
        result.port = *port;
        result.host = result.host.substr(0, colon);
    }
    return result;
}
