#include "launcher/patch/cycle/OldArchiveSweep.h"

#include <windows.h>

#include "framework/FileReplace.h"

namespace {
constexpr char kOldArchiveSuffix[] = ".zip";

// The form in which two spellings of one path compare equal: Windows file names ignore
// case, and either slash separates.
std::string Key(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (!path.empty())
        ::CharLowerBuffA(path.data(), static_cast<DWORD>(path.size()));
    return path;
}
}

void OldArchiveSweep::Reset()
{
    m_listed.clear();
    m_found.clear();
}

void OldArchiveSweep::Consider(const std::string& localPath)
{
    m_listed.insert(Key(localPath));
    const std::string archive = localPath + kOldArchiveSuffix;
    const DWORD attributes = ::GetFileAttributesA(archive.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_found.push_back(archive);
}

void OldArchiveSweep::Finish()
{
    for (const std::string& archive : m_found)
        if (m_listed.count(Key(archive)) == 0)
            DeleteFileAnyway(archive);
    Reset();
}
