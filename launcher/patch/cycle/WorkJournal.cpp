#include "launcher/patch/cycle/WorkJournal.h"

#include <windows.h>

#include "framework/StagedFile.h"
#include "framework/FileReplace.h"
#include "framework/WinHandles.h"
#include "launcher/patch/cycle/LocalFiles.h"
#include "launcher/patch/info/PatchInfoNames.h"
#include "launcher/patch/paths/GameFolderPath.h"
#include "launcher/patch/unpack/UnpackArchive.h"

namespace {

constexpr char kJournal[] = "kvlwork.dat";

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Only names of the launcher's own making are ever deleted from the notes: a damaged or
// altered journal cannot take a game file with it.
bool OursToDelete(const std::string& path)
{
    if (path.empty() || LeavesGameFolder(path))
        return false;
    for (const char* ending : {WorkJournal::kArchiveSuffix, kUnpackPartSuffix, StagedFile::kSuffix})
        if (EndsWith(path, ending))
            return true;
    return false;
}

} // namespace

void WorkJournal::RecordListedFile(const std::string& localPath)
{
    const std::string archive = localPath + kArchiveSuffix;
    const std::string lines =
        archive + "\n" + archive + StagedFile::kSuffix + "\n" + localPath + kUnpackPartSuffix + "\n";
    if (!m_journal)
        m_journal.Reset(::CreateFileA(kJournal, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    if (!m_journal)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_journal.Get(), lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) ||
        written != lines.size()) {
        // A journal that cannot be written is opened afresh for the next note.
        m_journal.Reset();
        return;
    }
    ::FlushFileBuffers(m_journal.Get());
}

void WorkJournal::RemoveLeftovers()
{
    // The journal is read below, and deleted: this run's notes are closed first.
    m_journal.Reset();
    for (const char* info : {PatchInfo::kFetchedVersion, PatchInfo::kFetchedList, PatchInfo::kFetchedKvlDat,
                             PatchInfo::kFetchedKvlExe})
        DeleteFileAnyway(std::string(info) + StagedFile::kSuffix);
    for (const char* target : {PatchInfo::kAppliedVersion, PatchInfo::kAppliedList, PatchInfo::kInstalledKvlDat,
                               PatchInfo::kKvlExe})
        DeleteFileAnyway(std::string(target) + kCopySuffix);

    ScopedHandle journal(::CreateFileA(kJournal, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!journal)
        return;
    std::string pending;
    char block[4096];
    DWORD got = 0;
    while (::ReadFile(journal.Get(), block, sizeof block, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            if (block[i] != '\n') {
                pending.push_back(block[i]);
                continue;
            }
            if (OursToDelete(pending))
                DeleteFileAnyway(pending);
            pending.clear();
        }
    }
    journal.Reset();
    Forget();
}

void WorkJournal::Forget()
{
    m_journal.Reset();
    DeleteFileAnyway(kJournal);
}
