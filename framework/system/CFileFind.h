// Looking files up by name or wildcard pattern (FindFirstFileA), in the framework's
// manner: FindFile starts the search, and each FindNextFile loads the next match into
// the getters and tells whether another one follows. So the first match is readable
// after the first FindNextFile, whatever that call returns. Windows only.
//
// <windows.h> defines FindNextFile as a macro for FindNextFileA; this header includes
// it first, so the member is renamed alike in every unit that uses the class.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/system/CTime.h"
#include "framework/system/WinHandles.h"

class CFileFind {
public:
    // The longest path searched for: MAX_PATH less the terminating zero.
    static constexpr std::size_t MaxPathLength = MAX_PATH - 1;

    CFileFind() noexcept = default;
    CFileFind(CFileFind&&) noexcept = default;
    CFileFind& operator=(CFileFind&&) noexcept = default;

    // Starts a search, ending the one before; false when nothing matches. A path
    // longer than MaxPathLength is never found.
    bool FindFile(const std::string& path);
    // Loads the next match; returns whether a further match follows it.
    bool FindNextFile();
    void Close();

    // About the loaded match; zero, false or empty when none is loaded.
    std::uint64_t GetLength() const;
    // The last-write time; a time CTime cannot stand for gives 0.
    bool GetLastWriteTime(CTime& time) const;
    bool IsDirectory() const;
    std::string GetFileName() const;

private:
    ScopedFindHandle m_search;
    WIN32_FIND_DATAA m_next{};   // the match the next FindNextFile loads
    WIN32_FIND_DATAA m_found{};  // the loaded match
    bool m_bHasNext = false;
    bool m_bHasFound = false;
    bool m_bPattern = false;  // the search can match more than one name
};
