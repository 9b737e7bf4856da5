#include "launcher/patch/cycle/ApplyPass.h"

#include "common/http/DownloadHost.h"
#include "common/log/SupportLog.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/signed/PublishedNames.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/PatchView.h"
#include "launcher/patch/cycle/PublishedFetch.h"
#include "launcher/patch/cycle/WorkJournal.h"
#include "launcher/patch/progress/DownloadProgress.h"
#include "launcher/patch/unpack/UnpackArchive.h"

namespace {

constexpr std::size_t kStatusTail = 55;
// The server's archive of a file: its address with this added.
constexpr char kServerArchiveSuffix[] = ".zip";

// The status line shows the end of a long path, where the file's name is.
std::string StatusPath(const std::string& path)
{
    return path.size() > kStatusTail ? path.substr(path.size() - kStatusTail) : path;
}

} // namespace

void ApplyPass::ShowProgress(std::uint32_t fileBytes, std::uint32_t expectedSize)
{
    ShowDownloadProgress(m_view, {fileBytes, expectedSize, m_state.m_nDoneBytes, m_state.m_nTotalBytes});
    m_rateLine.Report(std::uint64_t{m_state.m_nDoneBytes} + fileBytes);
}

void ApplyPass::UnpackProgress::OnUnpacked(std::uint64_t written, std::uint64_t size)
{
    m_view.SetFileProgress(static_cast<int>(written * 100 / size));
}

bool ApplyPass::UnpackProgress::KeepGoing()
{
    return m_host.KeepGoing();
}

PlacedBefore ApplyPass::Placed() const noexcept
{
    // Every file the pass puts in place passed the manifest's check first.
    return m_state.m_bPlacedAny ? PlacedBefore::publishersOnly : PlacedBefore::nothing;
}

CHTTPDown::Result ApplyPass::FetchArchive(const std::string& address, const std::string& archivePath,
                                          std::uint32_t downloadSize)
{
    // A continued archive that is not the publisher's lost bytes on the way (a power cut
    // after its note, before its data reached the disk): it is fetched again whole, once,
    // before the player hears of anything.
    const bool continued = m_journal.Find(archivePath).has_value();
    CHTTPDown& download = m_fetch.Download();
    const CHTTPDown::Result result = download.Fetch(address, archivePath, downloadSize, true, m_journal);
    const PublishedTree& tree = m_fetch.Tree();
    if (result != CHTTPDown::Result::stored || !continued || !tree.Enabled() ||
        tree.FileMatches(m_fetch.TreeName(address), archivePath))
        return result;
    DeleteFileAnyway(archivePath);
    return download.Fetch(address, archivePath, downloadSize, true, m_journal);
}

ApplyPass::Outcome ApplyPass::Run(UpdateFileList& files, std::uint32_t totalBytes)
{
    m_state = State{files.begin(), 0, totalBytes};
    // However the pass ends, what the transfer line said is no longer true.
    m_rateLine.Begin(totalBytes);
    struct EndsTheLine {
        PassRateLine& line;
        ~EndsTheLine() { line.End(); }
    } endsTheLine{m_rateLine};
    Outcome outcome;
    const PublishedTree& tree = m_fetch.Tree();
    // Every archive lies beside its file under an ending of the launcher's own, noted
    // before it is made: a run ended part-way leaves nothing that a later start does not
    // remove, and no game file, one whose name ends in ".zip" included, is ever taken for it.
    m_journal.RecordListedFiles(files);
    UpdateFileList::iterator& current = m_state.m_itCurrent;
    while (current != files.end()) {
        // Copies: a quit during the download empties the list that holds the entry.
        const std::string localPath = (*current)->m_strLocalPath;
        const std::string fileAddress = (*current)->m_strUrl;
        const std::string address = fileAddress + kServerArchiveSuffix;
        const std::uint32_t downloadSize = (*current)->m_nDownloadSize;
        const std::uint32_t fileSize = (*current)->m_nFileSize;
        const TargetSeen seen = (*current)->m_bLocalAbsent ? TargetSeen::absent : TargetSeen::unknown;
        const std::string archivePath = localPath + PatchInfo::kArchiveEnding;

        m_view.SetStatusText(StatusPath(localPath));
        // An archive left behind by an earlier run is not this run's, unless the work
        // journal says it is part of this very archive: the download continues it then,
        // and otherwise replaces it, or removes it when the server answers with nothing,
        // so that it is never unpacked in place of the one asked for.
        switch (FetchArchive(address, archivePath, downloadSize)) {
        case CHTTPDown::Result::failed:
            // The cycle ends here: nothing is applied, the next start checks again. The
            // game does not start on a folder left half updated; File Check tries again.
            // The status line says so before the box, and stays when it is closed.
            m_view.SetStatusText(kIncomplete);
            m_view.ShowMessage("Can not DownloadFile!!!");
            m_journal.RemoveLeftovers();
            outcome.stopped = true;
            return outcome;
        case CHTTPDown::Result::quitting:
            outcome.quitting = true;
            return outcome;
        case CHTTPDown::Result::stored:
        case CHTTPDown::Result::empty:  // no archive: the unpacking reports it below
            break;
        }

        // Checking and unpacking a large archive take long: the panel shows where the
        // download ended first.
        m_view.ShowNow();

        // With keys in the build, an archive that is not the publisher's is a failed
        // download: it is never opened, and what it unpacks to must be the publisher's too.
        const ManifestRecord* published = nullptr;
        if (tree.Enabled()) {
            const std::string fileName = m_fetch.TreeName(fileAddress);
            published = tree.Find(fileName);
            if (!published || !m_fetch.AcceptPublished(m_fetch.TreeName(address), archivePath, Placed())) {
                if (!published && tree.HoldsManifest())
                    m_view.ShowMessage(NotPublishedMessage(fileName, Placed()));
                m_journal.RemoveLeftovers();
                m_view.SetStatusText(kIncomplete);
                outcome.stopped = true;
                return outcome;
            }
        }

        // A server that answers with an empty body leaves no archive; that is a file error
        // like any other file that cannot be opened. A damaged archive throws out of here
        // and ends the pass (the unpacking has deleted it).
        // An entry that is not the listed file, or not of its listed size, is not put in
        // place: the listed file stays as it was and is fetched again next time.
        const UnpackOutcome unpacked =
            UnpackFirstEntry(archivePath, localPath, fileSize, published, seen, &m_unpackProgress);
        if (unpacked.result == UnpackResult::stopped) {
            // The quit has emptied the list; the cycle's end removes the archive.
            outcome.quitting = true;
            return outcome;
        }
        if (unpacked.result == UnpackResult::notPublished) {
            SupportLog::Write("refused " + localPath + ": its archive's entry is not the publisher's file");
            m_view.ShowMessage(NotPublishedMessage(m_fetch.TreeName(fileAddress), Placed()));
        }
        if (unpacked.result != UnpackResult::written)
            outcome.incomplete = true;
        else
            m_state.m_bPlacedAny = true;
        const bool archiveGone = DeleteFileAnyway(archivePath);
        // Put in place, the unpacked file has taken its staged name along.
        outcome.workingFilesGone =
            outcome.workingFilesGone && archiveGone && unpacked.result == UnpackResult::written;

        m_state.m_nDoneBytes += downloadSize;
        m_view.SetTotalProgress(
            static_cast<int>(static_cast<double>(m_state.m_nDoneBytes) / m_state.m_nTotalBytes * 100.0));
        ++current;
        if (!m_host.KeepGoing()) {
            outcome.quitting = true;
            break;
        }
    }
    return outcome;
}
