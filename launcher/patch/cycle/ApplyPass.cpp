#include "launcher/patch/cycle/ApplyPass.h"

#include <algorithm>
#include <vector>

#include "common/http/DownloadHost.h"
#include "common/http/DownloadLanes.h"
#include "common/log/SupportLog.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/signed/PublishedNames.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/cycle/InFlightCount.h"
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

std::uint32_t Clamped(std::uint64_t bytes)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
}

} // namespace

void ApplyPass::ShowProgress(std::uint32_t fileBytes, std::uint32_t expectedSize)
{
    // A download of the cycle's own downloader (a delta's) while archives are in flight:
    // their bytes count too.
    const std::uint64_t before = m_state.m_nDoneBytes + ArrivedInFlight();
    ShowDownloadProgress(m_view, {fileBytes, expectedSize, Clamped(before), m_state.m_nTotalBytes});
    m_rateLine.Report(before + fileBytes);
}

void ApplyPass::UnpackProgress::OnUnpacked(std::uint64_t written, std::uint64_t size)
{
    m_view.SetFileProgress(static_cast<int>(written * 100 / size));
}

bool ApplyPass::UnpackProgress::KeepGoing()
{
    return m_host.KeepGoing();
}

bool ApplyPass::ServingHost::KeepGoing()
{
    if (!m_host.KeepGoing())
        return false;
    if (lanes)
        lanes->Serve();
    return true;
}

PlacedBefore ApplyPass::Placed() const noexcept
{
    // Every file the pass puts in place passed the manifest's check first.
    return m_state.m_bPlacedAny ? PlacedBefore::publishersOnly : PlacedBefore::nothing;
}

void ApplyPass::ShowStatus(const std::string& path)
{
    // Set only on a change: the line is looked at after every read of every download.
    if (path == m_state.m_strStatus)
        return;
    m_state.m_strStatus = path;
    m_view.SetStatusText(StatusPath(path));
}

std::uint64_t ApplyPass::ArrivedInFlight() const
{
    std::uint64_t arrived = 0;
    for (const auto& [key, job] : m_state.m_jobs)
        arrived += job.arrived;
    return arrived;
}

void ApplyPass::OnArrived(std::size_t key, std::uint64_t bytes)
{
    const auto found = m_state.m_jobs.find(key);
    if (found == m_state.m_jobs.end())
        return;
    found->second.arrived = Clamped(bytes);
    ShowInFlight();
}

void ApplyPass::ShowInFlight()
{
    const std::uint64_t others = ArrivedInFlight();
    m_rateLine.Report(m_state.m_nDoneBytes + others);
    if (m_state.m_bBusy || !m_pLanes) {
        m_view.SetTotalProgress(PercentOf(m_state.m_nDoneBytes + others, m_state.m_nTotalBytes));
        return;
    }
    const std::optional<std::size_t> oldest = m_pLanes->Oldest();
    const auto found = oldest ? m_state.m_jobs.find(*oldest) : m_state.m_jobs.end();
    if (found == m_state.m_jobs.end())
        return;
    const Job& job = found->second;
    ShowStatus(job.localPath);
    // The total is the applied files and every byte in flight: the oldest's own count is
    // added back by the figures.
    ShowDownloadProgress(m_view, {job.arrived, job.downloadSize, Clamped(m_state.m_nDoneBytes + others - job.arrived),
                                  m_state.m_nTotalBytes});
}

PublishedFetch::Delivered ApplyPass::FetchArchive(CHTTPDown& down, const std::string& address,
                                                  const std::string& archivePath, std::uint32_t downloadSize)
{
    using Delivered = PublishedFetch::Delivered;
    const PublishedTree& tree = m_fetch.Tree();
    // From its object, checked, and asked once more from the server itself when a cache
    // gave what it is not: a continued archive that lost bytes on the way (a power cut
    // after its note, before its data reached the disk) is fetched again whole so too,
    // before the player hears of anything.
    if (tree.HoldsManifest())
        return m_fetch.FetchObject(down, m_fetch.TreeName(address), archivePath, downloadSize, &m_journal);
    // With keys and no manifest nothing of the tree may be used; the player was told.
    if (tree.Enabled())
        return Delivered::refused;
    switch (down.Fetch(address, archivePath, downloadSize, true, m_journal)) {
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

bool ApplyPass::PlacedByDelta(const CUpdateEntry& entry, Job& job, Outcome& outcome)
{
    // The status line and the file bar are the delta's while it is tried; the downloads in
    // flight go on between its steps.
    m_state.m_bBusy = true;
    ShowStatus(job.localPath);
    const DeltaUpdate::Tried tried =
        m_delta.Try(entry, m_fetch.TreeName(job.fileAddress), {m_state.m_nDoneBytes, m_state.m_nTotalBytes});
    m_state.m_bBusy = false;
    outcome.workingFilesGone = outcome.workingFilesGone && tried.workingFilesGone;
    switch (tried.used) {
    case DeltaUpdate::Used::notUsed:
        return false;
    case DeltaUpdate::Used::quitting:
        job.delivered = PublishedFetch::Delivered::quitting;
        return true;
    case DeltaUpdate::Used::placed:
        break;
    }
    m_state.m_bPlacedAny = true;
    ShowInFlight();
    // The file is done: between files the window is served as after an unpack.
    job.delivered = m_servingHost.KeepGoing() ? PublishedFetch::Delivered::stored : PublishedFetch::Delivered::quitting;
    return true;
}

std::optional<std::size_t> ApplyPass::StartDownloads(UpdateFileList& files, DownloadLanes& lanes, Outcome& outcome)
{
    const PublishedTree& tree = m_fetch.Tree();
    UpdateFileList::iterator& current = m_state.m_itCurrent;
    while (!lanes.Full() && current != files.end()) {
        // A copy: a quit during a delta's attempt empties the list that holds the entry.
        const CUpdateEntry entry = **current;
        const std::size_t key = m_state.m_nNextKey++;
        Job& job = m_state.m_jobs[key];
        job.localPath = entry.m_strLocalPath;
        job.fileAddress = entry.m_strUrl;
        job.archivePath = entry.m_strLocalPath + PatchInfo::kArchiveEnding;
        job.downloadSize = entry.m_nDownloadSize;
        job.fileSize = entry.m_nFileSize;
        job.seen = entry.m_bLocalAbsent ? TargetSeen::absent : TargetSeen::unknown;
        ++current;
        // With a manifest, an archive that is not the one it names is a failed download:
        // it is never opened, and what it unpacks to must be the one named too.
        job.published = tree.HoldsManifest() ? tree.Find(m_fetch.TreeName(job.fileAddress)) : nullptr;
        if (tree.HoldsManifest() && !job.published) {
            job.delivered = PublishedFetch::Delivered::mismatched;
            return key;
        }
        // A delta from what the player holds, when the manifest lists one and it makes the
        // listed file; the archive otherwise (DeltaUpdate).
        if (job.published && PlacedByDelta(entry, job, outcome)) {
            if (job.delivered == PublishedFetch::Delivered::quitting)
                return key;
            m_state.m_jobs.erase(key);
            continue;
        }
        // An archive left behind by an earlier run is not this run's, unless the work
        // journal says it is part of this very archive: the download continues it then,
        // and otherwise replaces it, or removes it when the server answers with nothing,
        // so that it is never unpacked in place of the one asked for.
        Job* const started = &job;
        const bool begun = lanes.Start(key, [this, started](CHTTPDown& down) {
            started->delivered =
                FetchArchive(down, started->fileAddress + kServerArchiveSuffix, started->archivePath,
                             started->downloadSize);
        });
        if (!begun) {
            job.delivered = PublishedFetch::Delivered::failed;
            return key;
        }
    }
    return std::nullopt;
}

bool ApplyPass::Finish(std::size_t key, DownloadLanes& lanes, Outcome& outcome)
{
    const Job job = m_state.m_jobs.at(key);
    const std::string fileName = m_fetch.TreeName(job.fileAddress);
    const std::string address = job.fileAddress + kServerArchiveSuffix;
    switch (job.delivered) {
    case PublishedFetch::Delivered::quitting:
        outcome.quitting = true;
        return false;
    case PublishedFetch::Delivered::stored:
    case PublishedFetch::Delivered::empty:  // no archive: the unpacking reports it below
        break;
    case PublishedFetch::Delivered::failed:
    case PublishedFetch::Delivered::missing:
    case PublishedFetch::Delivered::mismatched:
    case PublishedFetch::Delivered::refused:
        // The cycle ends here: nothing more is applied, the next start checks again. The
        // game does not start on a folder left half updated; File Check tries again.
        // What is still in flight stops before the player hears of anything.
        // A failed download's status line says so before the box, and stays when it
        // is closed; a refusal's box comes first, with why.
        lanes.StopAll();
        if (job.delivered == PublishedFetch::Delivered::failed)
            m_view.SetStatusText(kIncomplete);
        m_fetch.TellUndelivered(job.delivered, job.published ? m_fetch.TreeName(address) : fileName,
                                "Can not DownloadFile!!!", Placed());
        m_view.SetStatusText(kIncomplete);
        m_journal.RemoveLeftovers();
        outcome.stopped = true;
        return false;
    }

    m_state.m_bBusy = true;
    m_state.m_strStatus.clear();
    ShowStatus(job.localPath);
    // Checking and unpacking a large archive take long: the panel shows where the
    // download ended first.
    m_view.ShowNow();

    // A server that answers with an empty body leaves no archive; that is a file error
    // like any other file that cannot be opened. A damaged archive throws out of here
    // and ends the pass (the unpacking has deleted it).
    // An entry that is not the listed file, or not of its listed size, is not put in
    // place: the listed file stays as it was and is fetched again next time.
    const UnpackOutcome unpacked =
        UnpackFirstEntry(job.archivePath, job.localPath, job.fileSize, job.published, job.seen, &m_unpackProgress);
    m_state.m_bBusy = false;
    if (unpacked.result == UnpackResult::stopped) {
        // The quit has emptied the list; the cycle's end removes the archive.
        outcome.quitting = true;
        return false;
    }
    if (unpacked.result == UnpackResult::notPublished) {
        SupportLog::Write("refused " + job.localPath + ": its archive's entry is not the publisher's file");
        m_fetch.TellUndelivered(PublishedFetch::Delivered::mismatched, fileName, "", Placed());
    }
    if (unpacked.result != UnpackResult::written)
        outcome.incomplete = true;
    else
        m_state.m_bPlacedAny = true;
    const bool archiveGone = DeleteFileAnyway(job.archivePath);
    // Put in place, the unpacked file has taken its staged name along.
    outcome.workingFilesGone =
        outcome.workingFilesGone && archiveGone && unpacked.result == UnpackResult::written;

    m_state.m_jobs.erase(key);
    m_state.m_nDoneBytes += job.downloadSize;
    m_state.m_strStatus.clear();
    ShowInFlight();
    if (!m_host.KeepGoing()) {
        outcome.quitting = true;
        return false;
    }
    return true;
}

ApplyPass::Outcome ApplyPass::Run(UpdateFileList& files, std::uint32_t totalBytes)
{
    m_state = State{};
    m_state.m_itCurrent = files.begin();
    m_state.m_nTotalBytes = totalBytes;
    // However the pass ends, what the transfer line said is no longer true.
    m_rateLine.Begin(totalBytes);
    struct EndsTheLine {
        PassRateLine& line;
        ~EndsTheLine() { line.End(); }
    } endsTheLine{m_rateLine};
    Outcome outcome;
    // Every archive lies beside its file under an ending of the launcher's own, noted
    // before it is made: a run ended part-way leaves nothing that a later start does not
    // remove, and no game file, one whose name ends in ".zip" included, is ever taken for it.
    m_journal.RecordListedFiles(files);
    m_delta.BeginPass();

    // Its end stops what is still in flight, however the pass ends; a quit or a failure
    // has stopped it already.
    DownloadLanes lanes(DownloadsInFlightCount(), m_host,
                        [this](const std::string& message) { m_view.ShowMessage(message); },
                        [this](std::size_t key, std::uint64_t bytes, std::uint32_t) { OnArrived(key, bytes); });
    struct LanesSeen {
        ApplyPass& pass;
        DownloadLanes& lanes;
        LanesSeen(ApplyPass& pass, DownloadLanes& lanes) : pass(pass), lanes(lanes)
        {
            pass.m_pLanes = &lanes;
            pass.m_servingHost.lanes = &lanes;
        }
        ~LanesSeen()
        {
            // The lanes stop first: a stopping download still reports.
            lanes.StopAll();
            pass.m_pLanes = nullptr;
            pass.m_servingHost.lanes = nullptr;
        }
    } lanesSeen{*this, lanes};

    // With several in flight, a lane that brought its archive in takes the next file at
    // once, before that archive is unpacked, so that no lane sits idle behind an unpack;
    // one at a time stays one thing at a time. The jobs that ended wait here to be
    // finished, in the order they ended.
    const bool overlap = lanes.Count() > 1;
    std::vector<std::size_t> ended;
    for (;;) {
        if (ended.empty()) {
            if (const std::optional<std::size_t> atOnce = StartDownloads(files, lanes, outcome)) {
                ended.push_back(*atOnce);
            } else {
                if (m_state.m_jobs.empty())
                    return outcome;
                ShowInFlight();
                const std::optional<std::size_t> key = lanes.NextEnded();
                if (!key) {
                    // Only a quit stops the lanes without one of them ending.
                    outcome.quitting = true;
                    return outcome;
                }
                ended.push_back(*key);
                if (overlap) {
                    if (const std::optional<std::size_t> atOnce = StartDownloads(files, lanes, outcome))
                        ended.push_back(*atOnce);
                    // The new request goes out before the unpacking begins.
                    lanes.Serve();
                }
            }
        }
        const std::size_t key = ended.front();
        ended.erase(ended.begin());
        if (!Finish(key, lanes, outcome))
            return outcome;
    }
}
