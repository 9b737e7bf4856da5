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

PublishedFetch::Delivered ApplyPass::FetchArchive(const std::string& address, const std::string& archivePath,
                                                  std::uint32_t downloadSize)
{
    using Delivered = PublishedFetch::Delivered;
    const PublishedTree& tree = m_fetch.Tree();
    // From its object, checked, and asked once more from the server itself when a cache
    // gave what it is not: a continued archive that lost bytes on the way (a power cut
    // after its note, before its data reached the disk) is fetched again whole so too,
    // before the player hears of anything.
    if (tree.HoldsManifest())
        return m_fetch.FetchObject(m_fetch.TreeName(address), archivePath, downloadSize, &m_journal);
    // With keys and no manifest nothing of the tree may be used; the player was told.
    if (tree.Enabled())
        return Delivered::refused;
    switch (m_fetch.Download().Fetch(address, archivePath, downloadSize, true, m_journal)) {
    case CHTTPDown::Result::stored:
        return Delivered::stored;
    case CHTTPDown::Result::empty:
        return Delivered::empty;
    case CHTTPDown::Result::quitting:
        return Delivered::quitting;
    case CHTTPDown::Result::failed:
        break;
    }
    return Delivered::failed;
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
    m_delta.BeginPass();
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
        const std::string fileName = m_fetch.TreeName(fileAddress);
        // With a manifest, an archive that is not the one it names is a failed download:
        // it is never opened, and what it unpacks to must be the one named too. An archive
        // left behind by an earlier run is not this run's, unless the work journal says it
        // is part of this very archive: the download continues it then, and otherwise
        // replaces it, or removes it when the server answers with nothing, so that it is
        // never unpacked in place of the one asked for.
        const ManifestRecord* published = tree.HoldsManifest() ? tree.Find(fileName) : nullptr;
        // A delta from what the player holds, when the manifest lists one and it makes the
        // listed file; the archive otherwise (DeltaUpdate).
        if (published) {
            const CUpdateEntry entry = **current;
            const DeltaUpdate::Tried tried =
                m_delta.Try(entry, fileName, {m_state.m_nDoneBytes, m_state.m_nTotalBytes});
            outcome.workingFilesGone = outcome.workingFilesGone && tried.workingFilesGone;
            if (tried.used == DeltaUpdate::Used::quitting) {
                outcome.quitting = true;
                return outcome;
            }
            if (tried.used == DeltaUpdate::Used::placed) {
                m_state.m_bPlacedAny = true;
                if (!NextFile(0)) {
                    outcome.quitting = true;
                    break;
                }
                continue;
            }
        }
        const PublishedFetch::Delivered delivered = published || !tree.HoldsManifest()
                                                        ? FetchArchive(address, archivePath, downloadSize)
                                                        : PublishedFetch::Delivered::mismatched;
        switch (delivered) {
        case PublishedFetch::Delivered::quitting:
            outcome.quitting = true;
            return outcome;
        case PublishedFetch::Delivered::stored:
        case PublishedFetch::Delivered::empty:  // no archive: the unpacking reports it below
            break;
        case PublishedFetch::Delivered::failed:
        case PublishedFetch::Delivered::missing:
        case PublishedFetch::Delivered::mismatched:
        case PublishedFetch::Delivered::refused:
            // The cycle ends here: nothing is applied, the next start checks again. The
            // game does not start on a folder left half updated; File Check tries again.
            // A failed download's status line says so before the box, and stays when it
            // is closed; a refusal's box comes first, with why.
            if (delivered == PublishedFetch::Delivered::failed)
                m_view.SetStatusText(kIncomplete);
            m_fetch.TellUndelivered(delivered, published ? m_fetch.TreeName(address) : fileName,
                                    "Can not DownloadFile!!!", Placed());
            m_view.SetStatusText(kIncomplete);
            m_journal.RemoveLeftovers();
            outcome.stopped = true;
            return outcome;
        }

        // Checking and unpacking a large archive take long: the panel shows where the
        // download ended first.
        m_view.ShowNow();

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
            m_fetch.TellUndelivered(PublishedFetch::Delivered::mismatched, fileName, "", Placed());
        }
        if (unpacked.result != UnpackResult::written)
            outcome.incomplete = true;
        else
            m_state.m_bPlacedAny = true;
        const bool archiveGone = DeleteFileAnyway(archivePath);
        // Put in place, the unpacked file has taken its staged name along.
        outcome.workingFilesGone =
            outcome.workingFilesGone && archiveGone && unpacked.result == UnpackResult::written;

        if (!NextFile(downloadSize)) {
            outcome.quitting = true;
            break;
        }
    }
    return outcome;
}

bool ApplyPass::NextFile(std::uint32_t bytes)
{
    m_state.m_nDoneBytes += bytes;
    m_view.SetTotalProgress(
        static_cast<int>(static_cast<double>(m_state.m_nDoneBytes) / m_state.m_nTotalBytes * 100.0));
    ++m_state.m_itCurrent;
    return m_host.KeepGoing();
}
