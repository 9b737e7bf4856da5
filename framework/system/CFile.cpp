// What CFile does the same way on every platform; the system calls are in the backends.
#include "framework/system/CFile.h"

#include <utility>

CFile::CFile(const std::string& path, unsigned openFlags)
{
    OpenOrThrow(path, openFlags);
}

CFile::~CFile()
{
    // A destructor has nobody to report a failed close to.
    Abort();
}

CFile::CFile(CFile&& other) noexcept
    : m_handle(std::move(other.m_handle)), m_strFileName(std::exchange(other.m_strFileName, {}))
{
}

CFile& CFile::operator=(CFile&& other) noexcept
{
    if (this != &other) {
        m_handle = std::move(other.m_handle);
        m_strFileName = std::exchange(other.m_strFileName, {});
    }
    return *this;
}

void CFile::OpenOrThrow(const std::string& path, unsigned openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

void CFile::Abort() noexcept
{
    m_handle.Reset();
    m_strFileName.clear();
}
