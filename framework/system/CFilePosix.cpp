// CFile on the host: POSIX descriptors. Just enough for the portable code (parsers,
// the ZIP reader) and its tests. Sharing modes have no POSIX counterpart and are not
// enforced; the owner-write bit stands for the read-only attribute.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "framework/system/CFile.h"

static_assert(sizeof(off_t) == 8, "large files need a 64-bit off_t");

void FileHandleTraits::Close(Handle fd) noexcept
{
    ::close(fd);
}

namespace {

constexpr std::uint8_t kAttributeReadOnly = 0x01;
constexpr std::uint8_t kAttributeDirectory = 0x10;
constexpr std::uint8_t kAttributeNormal = 0x80;

int OpenFlagsFor(unsigned flags)
{
    int result = O_CLOEXEC;  // like the Windows backend: never inherited
    if (flags & CFile::modeReadWrite)
        result |= O_RDWR;
    else if (flags & CFile::modeWrite)
        result |= O_WRONLY;
    else
        result |= O_RDONLY;
    if (flags & CFile::modeCreate)
        result |= (flags & CFile::modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    return result;
}

// Seconds of a stat time; the fraction is dropped, as the Windows backend drops it.
CTime ToCTime(const timespec& time)
{
    return CTime(static_cast<std::int64_t>(time.tv_sec));
}

timespec TimeToWrite(CTime time)
{
    timespec result{};
    if (time.GetTime() == 0)
        result.tv_nsec = UTIME_OMIT;  // 0 means: leave this time as it is
    else
        result.tv_sec = static_cast<time_t>(time.GetTime());
    return result;
}

[[noreturn]] void ThrowErrnoFor(const std::string& path)
{
    const int error = errno;
    throw CFileException::FromOsError(error, path);
}

} // namespace

bool CFile::Open(const std::string& path, unsigned openFlags, CFileException* error)
{
    Abort();
    int fd;
    do
        fd = ::open(path.c_str(), OpenFlagsFor(openFlags), 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = CFileException::FromOsError(code, path);
        return false;
    }
    m_handle.Reset(fd);
    m_strFileName = path;
    return true;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const std::string name = std::exchange(m_strFileName, {});
    // The descriptor is gone after close whatever it reports, so it is never retried.
    if (::close(m_handle.Release()) != 0 && errno != EINTR)
        ThrowErrnoFor(name);
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    // read may return less than asked before the end (signals, very large counts);
    // the contract is "fewer only at the end of the file".
    auto* bytes = static_cast<unsigned char*>(buffer);
    unsigned total = 0;
    while (total < count) {
        const ssize_t got = ::read(m_handle.Get(), bytes + total, count - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        if (got == 0)
            break;
        total += static_cast<unsigned>(got);
    }
    return total;
}

void CFile::Write(const void* buffer, unsigned count)
{
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    unsigned total = 0;
    while (total < count) {
        const ssize_t put = ::write(m_handle.Get(), bytes + total, count - total);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        total += static_cast<unsigned>(put);
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from)
{
    static_assert(CFile::begin == SEEK_SET && CFile::current == SEEK_CUR && CFile::end == SEEK_END);
    const off_t position = ::lseek(m_handle.Get(), static_cast<off_t>(offset), static_cast<int>(from));
    if (position < 0) {
        // lseek says EINVAL for a position before the start; Windows calls that a bad seek.
        if (errno == EINVAL)
            throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
        ThrowLastError();
    }
    return static_cast<std::uint64_t>(position);
}

std::uint64_t CFile::GetPosition() const
{
    const off_t position = ::lseek(m_handle.Get(), 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return static_cast<std::uint64_t>(position);
}

std::uint64_t CFile::GetLength() const
{
    struct stat info;
    if (::fstat(m_handle.Get(), &info) != 0)
        ThrowLastError();
    return static_cast<std::uint64_t>(info.st_size);
}

bool CFile::GetStatus(const std::string& path, CFileStatus& status)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    const std::unique_ptr<char, decltype(&::free)> full(::realpath(path.c_str(), nullptr), &::free);
    if (!full)
        return false;

    // POSIX keeps no creation time; the time of the last status change is the nearest.
    status.m_ctime = ToCTime(info.st_ctim);
    status.m_mtime = ToCTime(info.st_mtim);
    status.m_atime = ToCTime(info.st_atim);
    status.m_size = static_cast<std::uint64_t>(info.st_size);
    std::uint8_t attribute = 0;
    if (S_ISDIR(info.st_mode))
        attribute |= kAttributeDirectory;
    if (!(info.st_mode & S_IWUSR))
        attribute |= kAttributeReadOnly;
    status.m_attribute = attribute != 0 ? attribute : kAttributeNormal;
    status.m_szFullName = full.get();
    return true;
}

void CFile::SetStatus(const std::string& path, const CFileStatus& status)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        ThrowErrnoFor(path);

    // The creation time has nowhere to go here.
    const timespec times[2] = {TimeToWrite(status.m_atime), TimeToWrite(status.m_mtime)};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        ThrowErrnoFor(path);

    const bool readOnly = (status.m_attribute & kAttributeReadOnly) != 0;
    const mode_t mode = readOnly ? info.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
                                 : info.st_mode | S_IWUSR;
    if ((mode & 07777) != (info.st_mode & 07777) && ::chmod(path.c_str(), mode & 07777) != 0)
        ThrowErrnoFor(path);
}

void CFile::SetTimes(CTime, CTime access, CTime write)
{
    // The creation time has nowhere to go here.
    const timespec times[2] = {TimeToWrite(access), TimeToWrite(write)};
    if (::futimens(m_handle.Get(), times) != 0)
        ThrowErrnoFor(m_strFileName);
}

void CFile::SetTimesAndAttributes(CTime creation, CTime access, CTime write, std::uint32_t attributes)
{
    SetTimes(creation, access, write);
    struct stat info {};
    if (::fstat(m_handle.Get(), &info) != 0)
        return;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    const mode_t mode = (attributes & kAttributeReadOnly) != 0 ? (info.st_mode & ~writable)
                                                               : (info.st_mode | S_IWUSR);
    ::fchmod(m_handle.Get(), mode & 07777);
}

void CFile::Remove(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        ThrowErrnoFor(path);
}

void CFile::ThrowLastError() const
{
    ThrowErrnoFor(m_strFileName);
}
