#include "launcher/patch/cycle/OldArchiveSweep.h"

#include <windows.h>

#include "framework/system/CFileFind.h"
#include "framework/system/FileReplace.h"
#include "common/paths/FolderOfPath.h"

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
    m_searched.clear();
    m_found.clear();
    m_lastFolder.reset();
    m_lastHolds = false;
    m_asListed.clear();
}

bool OldArchiveSweep::SearchOnce(const std::string& folderKey)
{
    // Entered as false before the search, so a folder without archives is remembered too, and a
    // second spelling of it costs no new search.
    const auto [searched, first] = m_searched.emplace(folderKey, false);
    if (!first)
        return searched->second;
    CFileFind finder;
    bool more = finder.FindFile(folderKey + "*" + std::string(kOldArchiveSuffix));
    while (more) {
        more = finder.FindNextFile();
        const std::string name = finder.GetFileName();
        if (finder.IsDirectory() || !EndsWithArchiveSuffix(name))
            continue;
        m_found.emplace(Key(folderKey + name), Found{});
        searched->second = true;
    }
    return searched->second;
}

void OldArchiveSweep::Consider(const std::string& localPath)
{
    const std::string_view folder(localPath.data(), FolderPrefixLength(localPath, IsAnsiLeadByte));
    if (!m_lastFolder || folder != *m_lastFolder) {
        m_lastFolder.emplace(folder);
        if (const auto seen = m_asListed.find(folder); seen != m_asListed.end())
            m_lastHolds = seen->second;
        else
            m_lastHolds = m_asListed.emplace(folder, SearchOnce(Key(*m_lastFolder))).first->second;
    }
    if (!m_lastHolds)
        return;
    const std::string key = Key(localPath);
    // For "Data/a.txt" the key is "data\a.txt", and a found "data\a.txt.zip" gets fileListed. An
    // entry "Data/a.txt.zip" sets archiveListed on that same record through the second look-up.
    if (const auto archive = m_found.find(key + std::string(kOldArchiveSuffix)); archive != m_found.end())
        archive->second.fileListed = true;
    if (const auto self = m_found.find(key); self != m_found.end())
        self->second.archiveListed = true;
}

void OldArchiveSweep::Finish()
{
    // Decided only now, because the list may name the archive after the file it belongs to. The
    // lower-case key still reaches the file, as Windows ignores case.
    for (const auto& [archive, found] : m_found)
        if (found.fileListed && !found.archiveListed)
            DeleteFileAnyway(archive);
    Reset();
}
