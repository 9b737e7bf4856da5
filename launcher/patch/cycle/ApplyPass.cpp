// The download-and-apply pass of the patch cycle's finishing step: every listed file is
// fetched as an archive beside it, unpacked in place and the archive removed; at the end
// the fetched version file and update list become the applied ones.
//
// No game file is lost on the way. A listed file stays as it is until its archive has
// arrived whole and its entry has been read to its end with a matching CRC (the unpacking
// writes beside it first). When a file could not be put in place, the applied version
// file and update list stay the old ones, so that the next start fetches it again.
#include "launcher/patch/cycle/PatchCycle.h"

#include <windows.h>

#include "common/signed/PublishedNames.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/LocalFiles.h"
#include "launcher/patch/cycle/WorkJournal.h"
#include "common/patchinfo/GameFolderNames.h"
#include "launcher/patch/unpack/UnpackArchive.h"

namespace {

constexpr std::size_t kStatusTail = 55;
constexpr char kIncomplete[] = "Download incomplete. Press File Check to try again.";
// The server's archive of a file: its address with this added.
constexpr char kServerArchiveSuffix[] = ".zip";

// The status line shows the end of a long path, where the file's name is.
std::string StatusPath(const std::string& path)
{
    return path.size() > kStatusTail ? path.substr(path.size() - kStatusTail) : path;
}

} // namespace

void PatchCycle::ApplyUpdates()
{
    bool incomplete = false;
    // Whether every working file the pass made is known to be gone again.
    bool workingFilesGone = true;
    // Every archive lies beside its file under an ending of the launcher's own, noted
    // before it is made: a run ended part-way leaves nothing that a later start does not
    // remove, and no game file, one whose name ends in ".zip" included, is ever taken for it.
    m_journal.RecordListedFiles(m_vecFiles);
    m_itCurrent = m_vecFiles.begin();
    while (m_itCurrent != m_vecFiles.end()) {
        // Copies: a quit during the download empties the list that holds the entry.
        const std::string localPath = (*m_itCurrent)->m_strLocalPath;
        const std::string address = (*m_itCurrent)->m_strUrl + kServerArchiveSuffix;
        const std::uint32_t downloadSize = (*m_itCurrent)->m_nDownloadSize;
        const std::uint32_t fileSize = (*m_itCurrent)->m_nFileSize;
        const TargetSeen seen = (*m_itCurrent)->m_bLocalAbsent ? TargetSeen::absent : TargetSeen::unknown;
        const std::string archivePath = localPath + PatchInfo::kArchiveEnding;

        m_view.SetStatusText(StatusPath(localPath));
        // An archive left behind by an earlier run is not this run's: the download
        // replaces it, or removes it when the server answers with nothing, so that it is
        // never unpacked in place of the one asked for.
        if (!m_download.DownloadFile(address, archivePath, downloadSize, true, CHTTPDown::Target::working)) {
            // The cycle ends here: nothing is applied, the next start checks again. The
            // game does not start on a folder left half updated; File Check tries again.
            m_view.ShowMessage("Can not DownloadFile!!!");
            m_journal.RemoveLeftovers();
            AwaitRetry();
            return;
        }
        if (m_host.Quitting())
            break;

        // With keys in the build, an archive that is not the publisher's is a failed
        // download: it is never opened, and what it unpacks to must be the publisher's too.
        const ManifestRecord* published = nullptr;
        if (m_published.Enabled()) {
            const std::string fileName = TreeName((*m_itCurrent)->m_strUrl);
            published = m_published.Find(fileName);
            if (!published || !AcceptPublished(TreeName(address), archivePath)) {
                if (!published && m_published.HoldsManifest())
                    m_view.ShowMessage(NotPublishedMessage(fileName));
                m_journal.RemoveLeftovers();
                m_view.SetStatusText(kIncomplete);
                AwaitRetry();
                return;
            }
        }

        // A server that answers with an empty body leaves no archive; that is a file error
        // like any other file that cannot be opened. A damaged archive throws out of here
        // and ends the pass (the unpacking has deleted it).
        // An entry that is not the listed file, or not of its listed size, is not put in
        // place: the listed file stays as it was and is fetched again next time.
        const UnpackOutcome unpacked = UnpackFirstEntry(archivePath, localPath, fileSize, published, seen);
        if (unpacked.result == UnpackResult::notPublished)
            m_view.ShowMessage(NotPublishedMessage(TreeName((*m_itCurrent)->m_strUrl)));
        if (unpacked.result != UnpackResult::written)
            incomplete = true;
        const bool archiveGone = DeleteFileAnyway(archivePath);
        // Put in place, the unpacked file has taken its staged name along.
        workingFilesGone = workingFilesGone && archiveGone && unpacked.result == UnpackResult::written;

        m_nDoneBytes += downloadSize;
        m_view.SetTotalProgress(static_cast<int>(static_cast<double>(m_nDoneBytes) / m_nTotalBytes * 100.0));
        ++m_itCurrent;
        if (!m_host.KeepGoing())
            break;
    }
    // Both ways out of the loop before its end are quits.
    EndApplyPass(m_host.Quitting(), incomplete, workingFilesGone);
}

void PatchCycle::EndApplyPass(bool quitting, bool incomplete, bool workingFilesGone)
{
    // Every working file of the pass is gone, or goes now.
    if (workingFilesGone && !quitting)
        m_journal.RemoveLeftoversOfACleanPass();
    else
        m_journal.RemoveLeftovers();
    if (quitting || incomplete) {
        // The applied version file and list stay the old ones: after a quit the files
        // were not all handled, after a failed file one of them is not in place.
        DeleteFileAnyway(m_strVersionTemp);
        DeleteFileAnyway(m_strListTemp);
    } else {
        InstallFetchedInfo();
    }
    m_view.SetStatusText(incomplete ? kIncomplete : "Download Complete!");
    if (incomplete && !quitting) {
        // A listed file is not in place: the game must not start on this folder.
        AwaitRetry();
    } else {
        m_bReady = true;
        m_view.EnableCommands(true);
    }
    RemoveStaleFiles();
    ClearCycleFlags();
    m_view.SetFileProgress(100);
    m_view.SetTotalProgress(100);
    m_view.SetPercentText("100%");
    m_view.ShowPercent(false);
}
