#include "common/http/StagedFile.h"

#include <utility>

#include "framework/FileReplace.h"

StagedFile::StagedFile(std::string target)
    : m_strTarget(std::move(target)), m_strStaged(m_strTarget + kSuffix)
{
}

StagedFile::~StagedFile()
{
    m_file.Reset();
    if (!m_bCommitted)
        ::DeleteFileA(m_strStaged.c_str());
}

bool StagedFile::Create()
{
    // A staged file left read-only by an earlier run would refuse CREATE_ALWAYS.
    ::SetFileAttributesA(m_strStaged.c_str(), FILE_ATTRIBUTE_NORMAL);
    m_file.Reset(::CreateFileA(m_strStaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return m_file.IsValid();
}

bool StagedFile::Write(const void* data, DWORD size)
{
    DWORD written = 0;
    return ::WriteFile(m_file.Get(), data, size, &written, nullptr) && written == size;
}

bool StagedFile::Commit()
{
    // Closing flushes; a file that cannot be closed cleanly is not trusted.
    if (!::CloseHandle(m_file.Release()))
        return false;
    ReplaceFileWith(m_strStaged, m_strTarget);
    m_bCommitted = true;
    return true;
}
