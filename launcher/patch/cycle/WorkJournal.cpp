#include "launcher/patch/cycle/WorkJournal.h"

#include <cstdlib>

#include <windows.h>

#include "common/signed/PublishedNames.h"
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
    for (const char* ending : {PatchInfo::kArchiveEnding, PatchInfo::kUnpackEnding, PatchInfo::kPartEnding,
                               PatchInfo::kDeltaEnding, PatchInfo::kDeltaResultEnding})
        if (EndsWith(path, ending))
            return true;
    return false;
}

// Calls `line` for every line of the file `path`.
template <typename OnLine>
void ForEachLine(const char* path, OnLine&& line)
{
    ScopedHandle file(::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    std::string pending;
    char block[4096];
    DWORD got = 0;
    while (::ReadFile(file.Get(), block, sizeof block, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            if (block[i] != '\n') {
                pending.push_back(block[i]);
                continue;
            }
            line(pending);
            pending.clear();
        }
    }
}

bool WriteAll(HANDLE file, const std::string& text)
{
    DWORD written = 0;
    return ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

std::string ResumeLine(const std::string& path, const ResumeNote& note)
{
    return path + '\t' + std::to_string(note.length) + '\t' + note.validator + '\n';
}

ScopedHandle OpenJournal()
{
    return ScopedHandle(
        ::CreateFileA(PatchInfo::kJournal, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

} // namespace

void WorkJournal::RecordListedFiles(const UpdateFileList& files)
{
    // A journal that cannot be written leaves the pass as it is: only the clean-up after
    // a run ended part-way depends on it.
    ScopedHandle journal = OpenJournal();
    if (!journal)
        return;
    constexpr std::size_t kBlock = 64 * 1024;
    std::string block;
    block.reserve(kBlock + 1024);
    const auto writeBlock = [&] {
        const bool whole = WriteAll(journal.Get(), block);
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

void WorkJournal::RecordDeltaFiles(const std::string& localPath)
{
    ScopedHandle journal = OpenJournal();
    if (!journal)
        return;
    std::string lines;
    for (const char* ending : {"", PatchInfo::kPartEnding})
        lines.append(localPath).append(PatchInfo::kDeltaEnding).append(ending).push_back('\n');
    lines.append(localPath).append(PatchInfo::kDeltaResultEnding).push_back('\n');
    if (WriteAll(journal.Get(), lines))
        ::FlushFileBuffers(journal.Get());
}

namespace {

// The copies and partial downloads of the cycle's own information files.
void RemoveInfoLeftovers()
{
    for (const char* info : {PatchInfo::kFetchedVersion, PatchInfo::kFetchedList, PatchInfo::kFetchedKvlDat,
                             PatchInfo::kFetchedKvlExe, PatchInfo::kFetchedRelease, PatchInfo::kFetchedManifest,
                             PatchInfo::kReleaseFloor})
        DeleteFileAnyway(std::string(info) + PatchInfo::kPartEnding);
    // The statement and the manifest are read where they arrive and deleted at once.
    for (const char* info : {PatchInfo::kFetchedRelease, PatchInfo::kFetchedManifest})
        DeleteFileAnyway(info);
    for (const char* target : {PatchInfo::kAppliedVersion, PatchInfo::kAppliedList, PatchInfo::kInstalledKvlDat,
                               PatchInfo::kKvlExe})
        DeleteFileAnyway(std::string(target) + PatchInfo::kCopyEnding);
}

} // namespace

void WorkJournal::RemoveLeftoversOfACleanPass()
{
    RemoveInfoLeftovers();
    DropKeptDownloads();
    Forget();
}

std::map<std::string, ResumeNote> WorkJournal::ReadResumeNotes() const
{
    std::map<std::string, ResumeNote> notes;
    ForEachLine(PatchInfo::kResumeNotes, [&](const std::string& line) {
        const auto tab = line.find('\t');
        const std::string path = line.substr(0, tab);
        if (tab == std::string::npos) {
            notes.erase(path);
            return;
        }
        const auto second = line.find('\t', tab + 1);
        if (second == std::string::npos)
            return;
        ResumeNote note;
        note.length = std::strtoull(line.c_str() + tab + 1, nullptr, 10);
        note.validator = line.substr(second + 1);
        notes[path] = note;
    });
    for (const auto& [path, note] : m_notes)
        notes[path] = note;
    return notes;
}

void WorkJournal::DropKeptDownloads()
{
    for (const auto& note : ReadResumeNotes())
        if (OursToDelete(note.first))
            DeleteFileAnyway(note.first);
    m_notes.clear();
    DeleteFileAnyway(PatchInfo::kResumeNotes);
}

void WorkJournal::RemoveLeftovers()
{
    RemoveInfoLeftovers();
    // What can be continued: an archive of ours holding part of its noted length.
    std::map<std::string, ResumeNote> kept;
    for (auto& [path, note] : ReadResumeNotes()) {
        if (!OursToDelete(path))
            continue;
        CFileStatus status;
        const bool isFile = CFile::GetStatus(path, status) && !(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY);
        if (isFile && status.m_size > 0 && status.m_size < note.length)
            kept.emplace(path, std::move(note));
        else
            DeleteFileAnyway(path);
    }
    ForEachLine(PatchInfo::kJournal, [&](const std::string& path) {
        if (OursToDelete(path) && kept.find(path) == kept.end())
            DeleteFileAnyway(path);
    });
    Forget();
    // The notes start again with what stays, in one go.
    DeleteFileAnyway(PatchInfo::kResumeNotes);
    m_notes = std::move(kept);
    std::string lines;
    for (const auto& [path, note] : m_notes)
        lines += ResumeLine(path, note);
    if (!lines.empty())
        AppendResumeLines(lines);
}

std::optional<ResumeNote> WorkJournal::Find(const std::string& localPath)
{
    const auto found = m_notes.find(localPath);
    if (found == m_notes.end())
        return std::nullopt;
    return found->second;
}

void WorkJournal::Note(const std::string& localPath, const ResumeNote& note)
{
    m_notes[localPath] = note;
    AppendResumeLines(ResumeLine(localPath, note));
}

void WorkJournal::Drop(const std::string& localPath)
{
    // Only a name with a note costs a line: every archive that arrives whole is dropped.
    if (m_notes.erase(localPath) > 0)
        AppendResumeLines(localPath + '\n');
}

void WorkJournal::AppendResumeLines(const std::string& lines) const
{
    // A note that cannot be written only costs the chance to continue: the part is then
    // deleted as a leftover, since the journal names it.
    ScopedHandle file(
        ::CreateFileA(PatchInfo::kResumeNotes, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        WriteAll(file.Get(), lines);
}

void WorkJournal::Forget() { DeleteFileAnyway(PatchInfo::kJournal); }
