#include "framework/system/FileReplace.h"

#include <windows.h>

#include "framework/system/AnsweringWait.h"
#include "framework/system/CFile.h"

namespace {

// Takes read-only off a file for one operation and puts it back unless told the
// operation went through. The times stay: attributes are no part of them.
class WritableForAMoment {
public:
    explicit WritableForAMoment(const std::string& path) : m_path(path)
    {
        m_attributes = ::GetFileAttributesA(path.c_str());
        if (m_attributes != INVALID_FILE_ATTRIBUTES && (m_attributes & FILE_ATTRIBUTE_READONLY)) {
            const DWORD writable = m_attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
            m_cleared = ::SetFileAttributesA(path.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL) != FALSE;
        }
    }
    ~WritableForAMoment()
    {
        if (m_cleared && !m_done)
            ::SetFileAttributesA(m_path.c_str(), m_attributes);
    }
    WritableForAMoment(const WritableForAMoment&) = delete;
    WritableForAMoment& operator=(const WritableForAMoment&) = delete;

    bool Exists() const noexcept { return m_attributes != INVALID_FILE_ATTRIBUTES; }
    bool Cleared() const noexcept { return m_cleared; }
    void Done() noexcept { m_done = true; }

private:
    const std::string& m_path;
    DWORD m_attributes = INVALID_FILE_ATTRIBUTES;
    bool m_cleared = false;
    bool m_done = false;
};

[[noreturn]] void ThrowFor(const std::string& path, DWORD error)
{
    throw CFileException::FromOsError(static_cast<long>(error), path);
}

// On Windows a scanner or indexer opens a file that was just written for a moment, and a
// move of it is refused meanwhile (sharing violation, or access denied while it is being
// deleted or scanned): the move is tried again for a few hundred milliseconds before the
// refusal counts. The window keeps answering while it waits.
constexpr int kMoveRetries = 6;
constexpr DWORD kMoveRetryPauseMs = 50;

bool MoveOver(const std::string& from, const std::string& to)
{
    for (int retry = 0;; ++retry) {
        if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || retry == kMoveRetries)
            return false;
        WaitAnswering(kMoveRetryPauseMs);
    }
}

} // namespace

void ReplaceFileWith(const std::string& staged, const std::string& target, TargetSeen seen)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any file there, held or not.
    if (seen == TargetSeen::absent && ::MoveFileExA(staged.c_str(), target.c_str(), 0))
        return;
    WritableForAMoment old(target);
    if (old.Exists()) {
        // A file that a running program holds (the game, a launcher still running) must
        // be found out before anything happens to it: Wine renames over a running
        // program where Windows refuses. Opening for writing, reading shared, is what
        // such a holder refuses; nothing is written through it. A holder found so is the
        // game or a launcher, which does not let go in a moment: no try again.
        CFileException refused;
        CFile probe;
        if (!probe.Open(target, CFile::modeWrite | CFile::shareDenyWrite, &refused))
            throw refused;
        probe.Abort();
    }
    if (!MoveOver(staged, target))
        ThrowFor(target, ::GetLastError());
    old.Done();
}

bool DeleteFileAnyway(const std::string& path)
{
    // Most files asked for are there and writable, or not there at all: the delete itself
    // says so, without a look at the attributes first.
    if (::DeleteFileA(path.c_str()))
        return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return true;
    // Refused: read-only perhaps, which the delete may ignore once it is off.
    WritableForAMoment old(path);
    if (!old.Exists())
        return true;
    // Not read-only, so something else refuses: it stays.
    if (!old.Cleared())
        return false;
    if (!::DeleteFileA(path.c_str()))
        return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    old.Done();
    return true;
}
