// Step 3 of the patch cycle: one line of the update list per call.
#include <memory>

#include "common/patchinfo/EntryLine.h"
#include "launcher/patch/compare/FileComparison.h"
#include "common/paths/FolderOfPath.h"
#include "common/paths/GameFolderPath.h"
#include "common/paths/Separators.h"
#include "common/patchinfo/InfoLineReader.h"
#include "launcher/patch/cycle/PatchCycle.h"
#include "launcher/patch/fetchlist/ScanStatusText.h"
#include "common/patchinfo/SectionMarker.h"

void PatchCycle::ScanListLine()
{
    std::string line;
    if (!InfoLineReader::ReadLine(m_fileList, line)) {
        m_fileList.Close();
        m_nStep = STEP_FINISH;
        return;
    }

    // Full comparison: only the "[ALLFILES]" section counts, and every line in it is an
    // entry; a path listed twice is compared twice.
    if (m_bAllFiles) {
        if (!m_bInAllFiles) {
            if (HasAllFilesMarker(line))
                m_bInAllFiles = true;
            return;
        }
        if (const auto entry = SplitEntryLine(line)) {
            if (!LeavesGameFolder(entry->localPath))
                m_oldArchives.Consider(entry->localPath);
            ConsiderEntry(*entry);
        }
        return;
    }

    // Version by version: the sections of versions above the installed one, and
    // "[NEWFILES]", up to "[ALLFILES]".
    if (IsSectionLine(line)) {
        const SectionMarker marker = ReadSectionMarker(line);
        switch (marker.kind) {
        case SectionMarker::AllFiles:
            m_fileList.Close();
            m_nStep = STEP_FINISH;
            break;
        case SectionMarker::NewFiles:
            m_bTakeSection = true;
            m_bReplaceMode = true;
            break;
        case SectionMarker::Version:
            m_bTakeSection = m_nLocalVersion < marker.version;
            break;
        }
        return;
    }
    if (!m_bTakeSection)
        return;
    const auto entry = SplitEntryLine(line);
    if (!entry)
        return;

    const auto earlier = m_vecFiles.FindFirst(entry->localPath);
    if (m_bReplaceMode) {
        // A new file replaces what an earlier section listed under its path.
        if (earlier != m_vecFiles.end()) {
            --m_nFileCount;
            m_nTotalBytes -= (*earlier)->m_nDownloadSize;
            m_vecFiles.Erase(earlier);
        }
    } else if (earlier != m_vecFiles.end()) {
        return;  // the first version that lists a path wins
    }
    ConsiderEntry(*entry);
}

void PatchCycle::ConsiderEntry(const EntryLine& entry)
{
    if (LeavesGameFolder(entry.localPath))
        return;
    m_view.SetStatusText(ScanStatusText(entry.localPath));
    const LocalCopy local = CompareLocalFile(entry.localPath, entry.serverPath, entry.fileSize, entry.time);
    if (local == LocalCopy::current)
        return;
    AddEntry(entry, local == LocalCopy::absent);
}

void PatchCycle::AddEntry(const EntryLine& entry, bool localAbsent)
{
    ++m_nFileCount;
    m_nTotalBytes += entry.downloadSize;
    auto listed = std::make_unique<CUpdateEntry>();
    listed->m_strUrl = m_strHost + m_strBasePath + WithSeparators(entry.serverPath, '/');
    listed->m_strLocalPath = entry.localPath;
    listed->m_nFileSize = entry.fileSize;
    listed->m_nDownloadSize = entry.downloadSize;
    listed->m_bLocalAbsent = localAbsent;
    m_vecFiles.Append(std::move(listed));

    // The folder is made now; whether the file then arrives is the download pass's
    // business, so the entry stays listed either way.
    if (const auto folder = FolderOfPath(entry.localPath, IsAnsiLeadByte)) {
        if (!MakeFolders(*folder))
            m_view.ShowMessage("Cannot Create Folder [" + *folder + "]!");
    }
}
