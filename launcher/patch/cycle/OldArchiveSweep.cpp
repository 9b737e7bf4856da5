#include "launcher/patch/cycle/OldArchiveSweep.h"

#include <windows.h>

#include "framework/CFileFind.h"
#include "framework/FileReplace.h"
#include "launcher/patch/paths/FolderOfPath.h"

namespace {
constexpr std::string_view kOldArchiveSuffix = ".zip";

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

// The length of the folder part of `path`, its last separator included (0 in the game
// folder itself). A separator byte that trails a double-byte character is not one.
std::size_t FolderLength(const std::string& path)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            length = i + 1;
        else if (IsAnsiLeadByte(static_cast<unsigned char>(path[i])))
            ++i;
    }
    return length;
}

bool EndsWithArchiveSuffix(std::string_view name)
{
    // The search also matches short 8.3 names ("LONG~1.ZIP" of "long.zipped"); only the
    // long name counts.
    return name.size() > kOldArchiveSuffix.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.data() + name.size() - kOldArchiveSuffix.size(),
                            static_cast<int>(kOldArchiveSuffix.size()), kOldArchiveSuffix.data(),
                            static_cast<int>(kOldArchiveSuffix.size())) == CSTR_EQUAL;
}
}

void OldArchiveSweep::Reset()
{
    m_listed.clear();
    m_folders.clear();
    m_lastFolder.clear();
}

void OldArchiveSweep::Consider(const std::string& localPath)
{
    m_listed.insert(Key(localPath));
    const std::string_view folder(localPath.data(), FolderLength(localPath));
    if (m_folders.empty() || folder != m_lastFolder) {
        m_lastFolder.assign(folder);
        m_folders.insert(Key(m_lastFolder));
    }
}

void OldArchiveSweep::Finish()
{
    for (const std::string& folder : m_folders) {
        CFileFind finder;
        bool more = finder.FindFile(folder + "*" + std::string(kOldArchiveSuffix));
        while (more) {
            more = finder.FindNextFile();
            const std::string name = finder.GetFileName();
            if (finder.IsDirectory() || !EndsWithArchiveSuffix(name))
                continue;
            const std::string archive = Key(folder + name);
            const std::string file = archive.substr(0, archive.size() - kOldArchiveSuffix.size());
            if (m_listed.count(file) != 0 && m_listed.count(archive) == 0)
                DeleteFileAnyway(archive);
        }
    }
    Reset();
}
