// CFile on Win32: CreateFileA and the kernel's handle calls.
#include <windows.h>

#include <type_traits>

#include "framework/system/CFile.h"
#include "framework/system/FileTime.h"

static_assert(std::is_same_v<FileHandleTraits::Handle, HANDLE>);
static_assert(CFile::begin == FILE_BEGIN && CFile::current == FILE_CURRENT && CFile::end == FILE_END);

void FileHandleTraits::Close(Handle h) noexcept
{
    ::CloseHandle(h);
}

namespace {

constexpr unsigned kShareMask = 0x70;

DWORD DesiredAccess(unsigned flags)
{
    if (flags & CFile::modeReadWrite)
        return GENERIC_READ | GENERIC_WRITE;
    if (flags & CFile::modeWrite)
        return GENERIC_WRITE;
    return GENERIC_READ;
}

DWORD ShareMode(unsigned flags)
{
    switch (flags & kShareMask) {
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    default:  // shareExclusive, or no sharing asked for
        return 0;
    }
}

DWORD Disposition(unsigned flags)
{
    if (!(flags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

std::uint64_t Ticks(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The FILETIME to write for `time`, or null for "leave this time as it is" (time 0).
// Throws when the time cannot be stored at all.
const FILETIME* TimeToWrite(CTime time, FILETIME& storage, const std::string& path)
{
    if (time.GetTime() == 0)
        return nullptr;
    const std::optional<std::uint64_t> ticks = FileTimeFromCTime(time);
    if (!ticks)
        throw CFileException(CFileException::genericException, ERROR_INVALID_PARAMETER, path);
    storage.dwLowDateTime = static_cast<DWORD>(*ticks);
    storage.dwHighDateTime = static_cast<DWORD>(*ticks >> 32);
    return &storage;
}

std::string FullPath(const std::string& path)
{
    const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::string full(needed, '\0');
    const DWORD length = ::GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
    return full;
}

[[noreturn]] void ThrowLastErrorFor(const std::string& path)
{
    const DWORD error = ::GetLastError();
    throw CFileException::FromOsError(static_cast<long>(error), path);
}

} // namespace

bool CFile::Open(const std::string& path, unsigned openFlags, CFileException* error)
{
    Abort();
    // No security attributes: the handle is never inherited. The launcher starts the
    // game through the runtime's spawn, which hands inheritable handles on, and a game
    // holding a patch file open would lock it against the next patch cycle.
    HANDLE file = ::CreateFileA(path.c_str(), DesiredAccess(openFlags), ShareMode(openFlags), nullptr,
                                Disposition(openFlags), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (error)
            *error = CFileException::FromOsError(static_cast<long>(code), path);
        return false;
    }
    m_handle.Reset(file);
    m_strFileName = path;
    return true;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const std::string name = std::exchange(m_strFileName, {});
    if (!::CloseHandle(m_handle.Release()))
        ThrowLastErrorFor(name);
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    if (count == 0)
        return 0;
    DWORD got = 0;
    if (!::ReadFile(m_handle.Get(), buffer, count, &got, nullptr))
        ThrowLastError();
    return got;
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (count == 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_handle.Get(), buffer, count, &written, nullptr))
        ThrowLastError();
    // A disk file takes everything or fails; a short write means there was no room.
    if (written != count)
        throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!::SetFilePointerEx(m_handle.Get(), distance, &position, static_cast<DWORD>(from)))
        ThrowLastError();
    return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::GetPosition() const
{
    LARGE_INTEGER none;
    none.QuadPart = 0;
    LARGE_INTEGER position;
    if (!::SetFilePointerEx(m_handle.Get(), none, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_handle.Get(), &size))
        ThrowLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool CFile::GetStatus(const std::string& path, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    std::string full = FullPath(path);
    if (full.empty())
        return false;
    status.m_ctime = CTimeFromFileTime(Ticks(data.ftCreationTime));
    status.m_mtime = CTimeFromFileTime(Ticks(data.ftLastWriteTime));
    status.m_atime = CTimeFromFileTime(Ticks(data.ftLastAccessTime));
    status.m_size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_attribute = static_cast<std::uint8_t>(data.dwFileAttributes & 0xFF);
    status.m_szFullName = std::move(full);
    return true;
}

void CFile::SetStatus(const std::string& path, const CFileStatus& status)
{
    const DWORD current = ::GetFileAttributesA(path.c_str());
    if (current == INVALID_FILE_ATTRIBUTES)
        ThrowLastErrorFor(path);
    const DWORD wanted = status.m_attribute != 0 ? status.m_attribute : FILE_ATTRIBUTE_NORMAL;

    FILETIME creation, access, write;
    const FILETIME* newCreation = TimeToWrite(status.m_ctime, creation, path);
    const FILETIME* newAccess = TimeToWrite(status.m_atime, access, path);
    const FILETIME* newWrite = TimeToWrite(status.m_mtime, write, path);

    DWORD present = current;  // what the file carries at each point below
    if (newCreation || newAccess || newWrite) {
        // Times are written through a handle with write access, which a read-only file
        // refuses; it gets its new attributes first, without read-only, even when the
        // read-only bit is to stay (that comes back below, after the times).
        if (current & FILE_ATTRIBUTE_READONLY) {
            const DWORD writable = wanted & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
            present = writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL;
            if (!::SetFileAttributesA(path.c_str(), present))
                ThrowLastErrorFor(path);
        }
        try {
            // Write access with reading shared: a program that holds the file open without
            // sharing (a running game, say) makes this fail with a sharing violation.
            CFile file(path, modeWrite | shareDenyWrite);
            if (!::SetFileTime(file.m_handle.Get(), newCreation, newAccess, newWrite))
                ThrowLastErrorFor(path);
            file.Close();
        } catch (const CFileException&) {
            // A change that did not go through leaves the file as it was: a read-only
            // file that the caller failed to replace must not stay writable.
            if (present != current)
                ::SetFileAttributesA(path.c_str(), current);
            throw;
        }
    }

    if ((present & 0xFF) != wanted && !::SetFileAttributesA(path.c_str(), wanted))
        ThrowLastErrorFor(path);
}

void CFile::SetTimes(CTime creation, CTime access, CTime write)
{
    FILETIME c, a, w;
    const FILETIME* newCreation = TimeToWrite(creation, c, m_strFileName);
    const FILETIME* newAccess = TimeToWrite(access, a, m_strFileName);
    const FILETIME* newWrite = TimeToWrite(write, w, m_strFileName);
    if (!::SetFileTime(m_handle.Get(), newCreation, newAccess, newWrite))
        ThrowLastError();
}

void CFile::SetTimesAndAttributes(CTime creation, CTime access, CTime write, std::uint32_t attributes)
{
    // One call through the handle: attributes set by name afterwards cost an open and a
    // close of the file again.
    FILE_BASIC_INFO info = {};
    FILETIME storage = {};
    const auto ticks = [&](CTime time) -> LONGLONG {
        const FILETIME* value = TimeToWrite(time, storage, m_strFileName);
        return value ? static_cast<LONGLONG>((static_cast<ULONGLONG>(value->dwHighDateTime) << 32) |
                                             value->dwLowDateTime)
                     : 0;
    };
    info.CreationTime.QuadPart = ticks(creation);
    info.LastAccessTime.QuadPart = ticks(access);
    info.LastWriteTime.QuadPart = ticks(write);
    // Zero would leave the attributes as they are; the entry asks for none of them.
    info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (::SetFileInformationByHandle(m_handle.Get(), FileBasicInfo, &info, sizeof info))
        return;
    SetTimes(creation, access, write);
}

void CFile::Remove(const std::string& path)
{
    if (!::DeleteFileA(path.c_str()))
        ThrowLastErrorFor(path);
}

void CFile::ThrowLastError() const
{
    ThrowLastErrorFor(m_strFileName);
}
