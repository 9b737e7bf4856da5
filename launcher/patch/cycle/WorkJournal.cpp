#include "launcher/patch/cycle/WorkJournal.h"

#include <windows.h>

#include "framework/system/StagedFile.h"
#include "framework/system/FileReplace.h"
#include "framework/system/WinHandles.h"
#include "launcher/patch/cycle/LocalFiles.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/paths/GameFolderPath.h"
#include "launcher/patch/unpack/UnpackArchive.h"

namespace {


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
    for (const char* ending : {PatchInfo::kArchiveEnding, PatchInfo::kUnpackEnding, PatchInfo::kPartEnding})
        if (EndsWith(path, ending))
            return true;
    return false;
}

} // namespace

void WorkJournal::RecordListedFiles(const UpdateFileList& files)
{
    // A journal that cannot be written leaves the pass as it is: only the clean-up after
    // a run ended part-way depends on it.
    ScopedHandle journal(
        ::CreateFileA(PatchInfo::kJournal, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!journal)
        return;
    constexpr std::size_t kBlock = 64 * 1024;
    std::string block;
    block.reserve(kBlock + 1024);
    const auto writeBlock = [&] {
        DWORD written = 0;
        const bool whole = ::WriteFile(journal.Get(), block.data(), static_cast<DWORD>(block.size()), &written,
                                       nullptr) &&
                           written == block.size();
        block.clear();
        return whole;
    };
    for (const auto& entry : files) {
        const std::string& localPath = entry->m_strLocalPath;
        for (const char* ending : {"", PatchInfo::kPartEnding})
            block.append(localPath).append(PatchInfo::kArchiveEnding).append(ending).push_back('\n');
        block.append(localPath).append(PatchInfo::kUnpackEnding).push_back('\n');
        if (block.size() >= kBlock && !writeBlock())
            return;
    }
    if (!block.empty() && !writeBlock())
        return;
    ::FlushFileBuffers(journal.Get());
}

namespace {

// The copies and partial downloads of the cycle's own information files.
void RemoveInfoLeftovers()
{
    for (const char* info : {PatchInfo::kFetchedVersion, PatchInfo::kFetchedList, PatchInfo::kFetchedKvlDat,
                             PatchInfo::kFetchedKvlExe})
        DeleteFileAnyway(std::string(info) + PatchInfo::kPartEnding);
    for (const char* target : {PatchInfo::kAppliedVersion, PatchInfo::kAppliedList, PatchInfo::kInstalledKvlDat,
                               PatchInfo::kKvlExe})
        DeleteFileAnyway(std::string(target) + PatchInfo::kCopyEnding);
}

} // namespace

void WorkJournal::RemoveLeftoversOfACleanPass()
{
    RemoveInfoLeftovers();
    Forget();
}

void WorkJournal::RemoveLeftovers()
{
    RemoveInfoLeftovers();
    ScopedHandle journal(::CreateFileA(PatchInfo::kJournal, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

void WorkJournal::Forget() { DeleteFileAnyway(PatchInfo::kJournal); }
