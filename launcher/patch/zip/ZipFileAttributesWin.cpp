/*
 * Passes the value unchanged to Windows and ignores the result.
 */
#include "launcher/patch/zip/ZipFileAttributes.h"

#include <windows.h>

void ApplyFileAttributes(const std::string& path, std::uint32_t attributes) noexcept
{
    ::SetFileAttributesA(path.c_str(), attributes);
}
