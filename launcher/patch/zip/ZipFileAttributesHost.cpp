#include "launcher/patch/zip/ZipFileAttributes.h"

#include <sys/stat.h>

namespace {
constexpr std::uint32_t kReadOnly = 0x01; // FILE_ATTRIBUTE_READONLY
}

// The host's files know no Windows attributes; of them only read-only has a meaning
// here, as the write permissions.
void ApplyFileAttributes(const std::string& path, std::uint32_t attributes) noexcept
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    const mode_t mode = (attributes & kReadOnly) != 0 ? (info.st_mode & ~writable)
                                                      : (info.st_mode | S_IWUSR);
    ::chmod(path.c_str(), mode & 07777);
}
