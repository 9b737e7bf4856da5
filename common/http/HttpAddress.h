// Server addresses as the programs write them: host, "/", object name, no scheme
// ("127.0.0.1:8470/KVLClientPatch/LIVE1/Patchinfo/Version.dat"). Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

constexpr std::uint16_t kDefaultHttpPort = 80;

struct ServerAddress {
    std::string_view host;   // host name without the port
    std::uint16_t port = kDefaultHttpPort;
    std::string_view object; // everything after the first "/", later slashes kept
};

// Splits `address` at its first "/". The host part may end in ":port" (1 to 65535);
// without one the port is 80. An address without a slash gives an empty host and
// object. Empty result when the port is not a number in that range.
// The views point into `address`.
std::optional<ServerAddress> SplitServerAddress(std::string_view address);

// Copies `text` into a fixed character buffer with its terminating zero. False, with
// nothing copied, when it does not fit (text.size() must be below N).
template <std::size_t N>
bool CopyBounded(char (&buffer)[N], std::string_view text) noexcept
{
    if (text.size() >= N)
        return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}
