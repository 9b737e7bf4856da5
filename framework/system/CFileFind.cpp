#include "framework/system/CFileFind.h"

#include "framework/system/FileTime.h"

namespace {
// Whether the last part of `path` can match more than one name. The system's own
// wildcards count too ("<", ">" and '"' are the old DOS forms of "*", "?" and ".").
bool IsPattern(const std::string& path)
{
    const std::size_t name = path.find_last_of("\\/:");
    return path.find_first_of("*?<>\"", name == std::string::npos ? 0 : name + 1) != std::string::npos;
}
}

bool CFileFind::FindFile(const std::string& path)
{
    Close();
    // Not every system refuses an overlong path in the same way; the answer must not
    // depend on which one runs.
    if (path.empty() || path.size() > MaxPathLength) {
        ::SetLastError(path.empty() ? ERROR_BAD_PATHNAME : ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    HANDLE search = ::FindFirstFileA(path.c_str(), &m_next);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    m_search.Reset(search);
    m_bHasNext = true;
    m_bPattern = IsPattern(path);
    return true;
}

bool CFileFind::FindNextFile()
{
    if (!m_bHasNext)
        return false;
    m_found = m_next;
    m_bHasFound = true;
    // A name without a pattern matches one file at most: asking the system for a second
    // one would cost as much as the search itself, once for every file compared.
    m_bHasNext = m_bPattern && ::FindNextFileA(m_search.Get(), &m_next) != FALSE;
    return m_bHasNext;
}

void CFileFind::Close()
{
    m_search.Reset();
    m_bHasNext = false;
    m_bHasFound = false;
}

std::uint64_t CFileFind::GetLength() const
{
    if (!m_bHasFound)
        return 0;
    return (static_cast<std::uint64_t>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

bool CFileFind::GetLastWriteTime(CTime& time) const
{
    if (!m_bHasFound)
        return false;
    const FILETIME& written = m_found.ftLastWriteTime;
    time = CTimeFromFileTime((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    return true;
}

bool CFileFind::IsDirectory() const
{
    return m_bHasFound && (m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CFileFind::GetFileName() const
{
    return m_bHasFound ? std::string(m_found.cFileName) : std::string();
}
