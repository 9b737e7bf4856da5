#include "framework/system/StagedFile.h"

#include <utility>

#include "framework/system/FileReplace.h"

StagedFile::StagedFile(std::string target, const char* suffix)
    : m_strTarget(std::move(target)), m_strStaged(m_strTarget + suffix)
{
}

StagedFile::~StagedFile()
{
    m_file.Abort();
    if (!m_bCommitted && !m_bKept)
        DeleteFileAnyway(m_strStaged);
}

bool StagedFile::Create(CFileException* error)
{
    // A staged file left by an earlier run is not this run's: creating empties it, unless
    // it refuses (read-only, hidden); then it goes first. Seldom there at all, so it is
    // not looked for before.
    constexpr unsigned kFlags = CFile::modeCreate | CFile::modeWrite;
    if (m_file.Open(m_strStaged, kFlags))
        return true;
    DeleteFileAnyway(m_strStaged);
    return m_file.Open(m_strStaged, kFlags, error);
}

bool StagedFile::Continue(std::uint64_t length)
{
    try {
        if (!m_file.Open(m_strStaged, CFile::modeWrite))
            return false;
        if (m_file.GetLength() == length && m_file.Seek(0, CFile::end) == length)
            return true;
    } catch (const CFileException&) {
    }
    m_file.Abort();
    return false;
}

void StagedFile::Keep() noexcept
{
    // Every byte written so far is the operating system's already: a closed handle, or a
    // killed process, loses none of them.
    m_file.Abort();
    m_bKept = true;
}

bool StagedFile::Write(const void* data, unsigned size)
{
    try {
        m_file.Write(data, size);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool StagedFile::Commit(TargetSeen seen)
{
    // Closing flushes; a file that cannot be closed cleanly is not trusted.
    try {
        m_file.Close();
    } catch (const CFileException&) {
        return false;
    }
    if (m_strStaged != m_strTarget)
        ReplaceFileWith(m_strStaged, m_strTarget, seen);
    m_bCommitted = true;
    return true;
}
