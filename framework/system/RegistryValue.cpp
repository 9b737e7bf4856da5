/*
 * Opens a key in an owner that closes it on every return path, then reads the default value into a
 * fixed buffer and cuts the text at its first zero.
 */
#include "framework/system/RegistryValue.h"

#include <cstring>
#include <vector>

ScopedRegKey OpenRegistryKey(HKEY root, const std::string& keyPath, REGSAM access)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(root, keyPath.c_str(), 0, access, &opened) != ERROR_SUCCESS)
        return ScopedRegKey();
    return ScopedRegKey(opened);
}

std::optional<std::string> ReadRegistryDefaultValue(HKEY root, const std::string& keyPath, REGSAM access,
                                                    DWORD bufferSize)
{
    const ScopedRegKey key = OpenRegistryKey(root, keyPath, access);
    if (!key)
        return std::nullopt;
    // The zero fill ends a value stored without its terminator: with 8 bytes, seven characters
    // still pass, while eight leave no zero and give nothing.
    std::vector<char> buffer(bufferSize, '\0');
    // The query overwrites this with the value's size, so the search below goes by bufferSize.
    DWORD size = bufferSize;
    if (::RegQueryValueExA(key.Get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // A value that fills the buffer without a terminator is not a whole folder path.
    const void* end = std::memchr(buffer.data(), '\0', bufferSize);
    if (!end)
        return std::nullopt;
    return std::string(buffer.data(), static_cast<size_t>(static_cast<const char*>(end) - buffer.data()));
}
