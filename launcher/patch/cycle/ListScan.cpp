#include "launcher/patch/cycle/ListScan.h"

#include <memory>

#include "common/patchinfo/EntryLine.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/SectionMarker.h"
#include "common/paths/FolderOfPath.h"
#include "common/paths/GameFolderPath.h"
#include "common/paths/Separators.h"
#include "common/signed/PublishedTree.h"
#include "launcher/patch/compare/FileComparison.h"
#include "launcher/patch/compare/MakeFolders.h"
#include "launcher/patch/cycle/PatchView.h"
#include "launcher/patch/fetchlist/ScanStatusText.h"

namespace {
// The list's head lines, before its first section.
constexpr int kHeadLines = 6;
}

void ListScan::Begin(bool fullComparison)
{
    m_state = State{};
    m_state.m_bAllFiles = fullComparison;
    m_contentCheck.End();
}

void ListScan::CheckContent(const PublishedTree& tree, const std::string& listPath)
{
    if (!m_state.m_bAllFiles || !tree.HoldsManifest())
        return;
    m_state.m_pContentTree = &tree;
    m_contentCheck.Begin(listPath);
}

bool ListScan::Open(const std::string& path)
{
    if (!InfoLineReader::Open(m_fileList, path))
        return false;
    InfoLineReader::SkipLines(m_fileList, kHeadLines);
    return true;
}

void ListScan::End()
{
    if (m_state.m_bAllFiles)
        m_state.m_oldArchives.Finish();
    if (m_contentCheck.Active()) {
        const auto report = m_contentCheck.UnreadableReport();
        m_contentCheck.End();
        if (report)
            m_view.ShowMessage(*report);
    }
    // Nothing of the scan outlasts it.
    Begin(false);
}

bool ListScan::ScanLine(int localVersion)
{
    if (!InfoLineReader::ReadLine(m_fileList, m_line)) {
        m_fileList.Close();
        return false;
    }
    return m_state.m_bAllFiles ? ScanAllFilesLine(m_line) : ScanVersionLine(m_line, localVersion);
}

// Full comparison: only the "[ALLFILES]" section counts, and every line in it is an
// entry; a path listed twice is compared twice.
bool ListScan::ScanAllFilesLine(const std::string& line)
{
    if (!m_state.m_bInAllFiles) {
        if (HasAllFilesMarker(line))
            m_state.m_bInAllFiles = true;
        return true;
    }
    if (!SplitEntryLineInto(line, m_entry) || LeavesGameFolder(m_entry.localPath))
        return true;
    m_state.m_oldArchives.Consider(m_entry.localPath);
    CompareEntry(m_entry);
    return true;
}

// Version by version: the sections of versions above the installed one, and
// "[NEWFILES]", up to "[ALLFILES]".
bool ListScan::ScanVersionLine(const std::string& line, int localVersion)
{
    if (IsSectionLine(line)) {
        const SectionMarker marker = ReadSectionMarker(line);
        switch (marker.kind) {
        case SectionMarker::AllFiles:
            m_fileList.Close();
            return false;
        case SectionMarker::NewFiles:
            m_state.m_bTakeSection = true;
            m_state.m_bReplaceMode = true;
            break;
        case SectionMarker::Version:
            m_state.m_bTakeSection = localVersion < marker.version;
            break;
        }
        return true;
    }
    if (!m_state.m_bTakeSection)
        return true;
    if (!SplitEntryLineInto(line, m_entry))
        return true;

    UpdateFileList& files = m_found.m_vecFiles;
    const auto earlier = files.FindFirst(m_entry.localPath);
    if (m_state.m_bReplaceMode) {
        // A new file replaces what an earlier section listed under its path.
        if (earlier != files.end()) {
            --m_found.m_nFileCount;
            m_found.m_nTotalBytes -= (*earlier)->m_nDownloadSize;
            files.Erase(earlier);
        }
    } else if (earlier != files.end()) {
        return true;  // the first version that lists a path wins
    }
    ConsiderEntry(m_entry);
    return true;
}

void ListScan::ConsiderEntry(const EntryLine& entry)
{
    if (!LeavesGameFolder(entry.localPath))
        CompareEntry(entry);
}

void ListScan::CompareEntry(const EntryLine& entry)
{
    if (!m_contentCheck.Active()) {
        WriteScanStatusText(entry.localPath, m_statusText);
        m_view.SetStatusText(m_statusText);
    }
    LocalCopy local = CompareLocalFile(entry.localPath, entry.serverPath, entry.fileSize, entry.time);
    if (local == LocalCopy::current && m_contentCheck.Active())
        local = CompareContent(entry, local);
    if (local == LocalCopy::current)
        return;
    AddEntry(entry, local == LocalCopy::absent);
}

void ListScan::AddEntry(const EntryLine& entry, bool localAbsent)
{
    ++m_found.m_nFileCount;
    m_found.m_nTotalBytes += entry.downloadSize;
    auto listed = std::make_unique<CUpdateEntry>();
    listed->m_strUrl = m_strServerFolder + WithSeparators(entry.serverPath, '/');
    listed->m_strLocalPath = entry.localPath;
    listed->m_nFileSize = entry.fileSize;
    listed->m_nDownloadSize = entry.downloadSize;
    listed->m_nListedTime = entry.time;
    listed->m_bLocalAbsent = localAbsent;
    m_found.m_vecFiles.Append(std::move(listed));

    // The folder is made now; whether the file then arrives is the download pass's
    // business, so the entry stays listed either way.
    if (const auto folder = FolderOfPath(entry.localPath, IsAnsiLeadByte)) {
        if (!MakeFolders(*folder))
            m_view.ShowMessage("Cannot Create Folder [" + *folder + "]!");
    }
}

LocalCopy ListScan::CompareContent(const EntryLine& entry, LocalCopy bySizeAndTime)
{
    const ManifestRecord* listed = m_state.m_pContentTree->Find(WithSeparators(entry.serverPath, '/'));
    if (!listed)
        return bySizeAndTime;
    std::optional<Sha256Digest> digest;
    switch (m_contentCheck.Compare(entry.localPath, *listed, digest)) {
    case ContentCheck::Verdict::differs:
        return LocalCopy::stale;
    case ContentCheck::Verdict::same:
    case ContentCheck::Verdict::unreadable:
    case ContentCheck::Verdict::stopped:
        break;
    }
    return bySizeAndTime;
}
