#include "common/http/OriginAddress.h"

#include <cstdio>

#include <windows.h>

std::string AddressWithToken(const std::string& address, std::uint64_t token)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(token));
    return address + "?fresh=" + text;
}

std::string OriginAddress(const std::string& address)
{
    // Two players who retry at the same moment must not share a cached answer, nor one
    // player's two tries: the process, the clock and a count of the calls.
    static std::uint32_t calls = 0;
    const std::uint64_t token = (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                                ::GetTickCount64() * 2654435761u ^ ++calls;
    return AddressWithToken(address, token);
}
