#include "launcher/patch/cycle/PatchCycle.h"

#include "common/log/SupportLog.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/patchinfo/InfoFileShape.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InstalledVersion.h"
#include "common/patchinfo/KvlVersion.h"
#include "common/patchinfo/VersionFile.h"
#include "framework/system/FileReplace.h"
#include "launcher/patch/compare/StaleFiles.h"
#include "launcher/patch/cycle/LocalFiles.h"
#include "launcher/patch/cycle/SelfUpdate.h"
#include "launcher/patch/progress/DownloadProgress.h"

namespace {
// Expected sizes for the information files; with progress off they only stand in.
constexpr std::uint32_t kVersionFileSize = 1;
constexpr std::uint32_t kKvlDatSize = 1;
constexpr std::uint32_t kUpdateListSize = 500;

constexpr const char* kNoPatchInfo = "Cannot get the patch information. Press File Check to try again.";
// The status line shows about sixty characters.
constexpr char kExpiredPlayable[] = "Patch information expired; the installed game can start.";
constexpr char kExpiredStatus[] = "Patch information expired. Press File Check to try later.";
constexpr char kOlderStatus[] = "The server offered older data. Press File Check to retry.";
}  // namespace

PatchCycle::PatchCycle(PatchView& view)
    : m_view(view), m_strListTemp(PatchInfo::kFetchedList), m_strVersionTemp(PatchInfo::kFetchedVersion)
{
}

void PatchCycle::CycleHost::OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize)
{
    m_cycle.m_pass.ShowProgress(fileBytes, expectedSize);
}

bool PatchCycle::CycleHost::KeepGoing()
{
    if (!m_cycle.m_view.PumpWaitingMessages())
        m_bQuitting = true;
    if (m_bQuitting)
        m_cycle.ReleasePatchData();
    return !m_bQuitting;
}

void PatchCycle::InitServerStrings(const CycleConfig& config)
{
    m_strRegKey = config.server.regKey;
    m_strUrlVersion = config.urlVersion;
    m_strUrlKvlDat = config.urlKvlDat;
    m_strUrlKvlExe = config.urlKvlExe;
    m_strUrlUpdateList = config.urlUpdateList;
    m_fetch.Configure(config);
    m_scan.Configure(config.server.host + config.server.basePath);
}

void PatchCycle::ReleasePatchData()
{
    // A scan cut short still holds the list open, which would keep it from being deleted.
    m_scan.Abort();
    DeleteFileAnyway(m_strListTemp);
    m_state.m_found.m_vecFiles.clear();
}

void PatchCycle::BeginCycle()
{
    m_nStep = STEP_FETCH_INFO;
}

void PatchCycle::BeginRecheck()
{
    m_bReady = false;
    m_bRecheck = true;
    m_nStep = STEP_OPEN_VERSION;
    g_nLastPercent = 0;
    ResetCycleState();
}

void PatchCycle::ResetCycleState()
{
    // What a run ended part-way left is not this cycle's.
    m_journal.RemoveLeftovers();
    // Entries of the last cycle were fetched then; left in the list they would be fetched
    // again beside the new ones, while the counters no longer include them.
    m_state = CycleState{};
}

namespace {
const char* StepName(PatchCycle::Step step)
{
    switch (step) {
    case PatchCycle::STEP_FETCH_INFO:
        return "fetch the patch information";
    case PatchCycle::STEP_OPEN_VERSION:
        return "open the version file";
    case PatchCycle::STEP_DECIDE:
        return "decide what to compare";
    case PatchCycle::STEP_SCAN_LIST:
        return "compare the listed files";
    case PatchCycle::STEP_FINISH:
        return "download and apply";
    case PatchCycle::STEP_OPEN_LIST_FULL:
        return "open the update list (every file)";
    case PatchCycle::STEP_OPEN_LIST_DELTA:
        return "open the update list (version by version)";
    case PatchCycle::STEP_STOPPED:
        break;
    }
    return "stopped";
}
}  // namespace

void PatchCycle::LogEnd() const
{
    SupportLog::Write(std::string("cycle ended: ") +
                      (m_bReady ? "ready, the game may start"
                                : m_state.m_bAwaitsRetry ? "not ready, File Check offered" : "not ready"));
}

void PatchCycle::RunPatchStep(Step step)
{
    // Once per step, not once per line of the update list.
    if (step != m_nLoggedStep)
        SupportLog::Write(std::string("step: ") + StepName(step));
    m_nLoggedStep = step;
    RunStep(step);
    if (m_nStep == STEP_STOPPED && step != STEP_STOPPED)
        LogEnd();
}

void PatchCycle::RunStep(Step step)
{
    switch (step) {
    case STEP_FETCH_INFO:
        FetchInfo();
        break;
    case STEP_OPEN_VERSION:
        OpenVersion();
        break;
    case STEP_DECIDE:
        Decide();
        break;
    case STEP_SCAN_LIST:
        ScanListLine();
        break;
    case STEP_FINISH:
        Finish();
        break;
    case STEP_OPEN_LIST_FULL:
        OpenList(true);
        break;
    case STEP_OPEN_LIST_DELTA:
        OpenList(false);
        break;
    case STEP_STOPPED:
        break;
    }
}

void PatchCycle::OnInfoNotOpened(const char* message, Step retryStep)
{
    m_view.ShowMessage(message);
    if (++m_state.m_nOpenFailures < kMaxOpenAttempts) {
        m_nStep = retryStep;
        return;
    }
    m_nStep = STEP_STOPPED;
    m_view.SetStatusText(kNoPatchInfo);
    AwaitRetry();
}

void PatchCycle::EndAfterError()
{
    // An archive that could not be unpacked ends the pass like a failed download.
    if (m_nStep == STEP_FINISH)
        m_view.SetStatusText(ApplyPass::kIncomplete);
    m_journal.RemoveLeftovers();
    m_nStep = STEP_STOPPED;
    AwaitRetry();
    LogEnd();
}

void PatchCycle::AwaitRetry()
{
    m_bReady = false;
    m_state.m_bAwaitsRetry = true;
    m_view.OfferRecheck();
}

bool PatchCycle::TakeRelease()
{
    const char* status = kNoPatchInfo;
    switch (m_fetch.FetchRelease()) {
    case PublishedFetch::Release::usable:
        return true;
    case PublishedFetch::Release::quitting:
        m_nStep = STEP_STOPPED;
        return false;
    case PublishedFetch::Release::expiredPlayable:
        // Nothing was updated, and the folder holds the whole version it accepted last.
        m_nStep = STEP_STOPPED;
        m_view.SetStatusText(kExpiredPlayable);
        m_bReady = true;
        m_view.EnableCommands(true);
        return false;
    case PublishedFetch::Release::older:
        status = kOlderStatus;
        break;
    case PublishedFetch::Release::expired:
        status = kExpiredStatus;
        break;
    case PublishedFetch::Release::noManifest:
        break;
    }
    m_nStep = STEP_STOPPED;
    m_view.SetStatusText(status);
    AwaitRetry();
    return false;
}

void PatchCycle::FetchInfo()
{
    m_view.SetStatusText("Check Files.. ");
    ResetCycleState();
    if (!TakeRelease() ||
        m_fetch.FetchPublishedFile(m_strUrlVersion, m_strVersionTemp, kVersionFileSize, "Cannot Open Version File!") ==
            Fetched::quitting) {
        m_nStep = STEP_STOPPED;
        return;
    }
    const Fetched kvlDat =
        m_fetch.FetchPublishedFile(m_strUrlKvlDat, PatchInfo::kFetchedKvlDat, kKvlDatSize, "Cannot Open KVL.dat File!");

    m_nLocalVersion = ReadInstalledVersion(PatchInfo::kAppliedList);

    // Without the published KVL.dat nothing is known of the published KVL.exe: a failed
    // fetch must not count as a version change and replace the program on every start.
    // Only this fetch's outcome tells: a copy that another program holds open outlives
    // the deletion before the fetch, and its version is an earlier run's.
    const bool differs = kvlDat == Fetched::stored && !SameKvlVersion(ReadKvlVersion(PatchInfo::kInstalledKvlDat),
                                                                      ReadKvlVersion(PatchInfo::kFetchedKvlDat));
    const bool goOn = kvlDat != Fetched::quitting && (!differs || RefreshKvlExe(m_fetch, m_strUrlKvlExe));
    // Compared, and installed as "KVL.dat" when the program was replaced: the copy has
    // served, and nothing relies on it, for every start fetches it anew.
    DeleteFileAnyway(PatchInfo::kFetchedKvlDat);
    m_nStep = goOn ? STEP_OPEN_VERSION : STEP_STOPPED;
}

void PatchCycle::OpenVersion()
{
    // After step 0 the file is fresh; a re-check, and every try after a failed one,
    // fetches it again.
    if (m_bRecheck || m_state.m_nOpenFailures > 0) {
        if (!TakeRelease() ||
            m_fetch.FetchPublishedFile(m_strUrlVersion, m_strVersionTemp, kVersionFileSize,
                                       "Cannot Download Version File!") == Fetched::quitting) {
            m_nStep = STEP_STOPPED;
            return;
        }
    }
    // A version file that does not hold what its format promises did not open either:
    // garbage must not decide what is fetched, nor which version is recorded.
    const auto published = CheckedPublishedVersion(m_strVersionTemp);
    if (!published || !InfoLineReader::Open(m_fileVersion, m_strVersionTemp)) {
        DeleteFileAnyway(m_strVersionTemp);
        OnInfoNotOpened("Cannot Open version File!", STEP_OPEN_VERSION);
        return;
    }
    m_state.m_nPublishedVersion = *published;
    m_nStep = STEP_DECIDE;
}

void PatchCycle::Decide()
{
    const auto read = ReadPublishedVersion(m_fileVersion);
    m_fileVersion.Close();
    // Without a third line there is no published version: the file counts as not opened.
    if (!read) {
        OnInfoNotOpened("Cannot Open version File!", STEP_OPEN_VERSION);
        return;
    }
    m_state.m_nOpenFailures = 0;

    // In 64 bits, so that no installed version overflows L + 5 or L + 6.
    const std::int64_t installed = m_nLocalVersion;
    const std::int64_t published = m_bRecheck ? installed + 6 : *read;
    if (published < installed) {
        m_nStep = STEP_FINISH;
    } else if (published < installed + 5) {
        m_nStep = STEP_OPEN_LIST_DELTA;
    } else {
        m_nStep = STEP_OPEN_LIST_FULL;
    }
}

void PatchCycle::OpenList(bool fullComparison)
{
    const Step self = fullComparison ? STEP_OPEN_LIST_FULL : STEP_OPEN_LIST_DELTA;
    // The scan's kind belongs to the step that opens its list.
    m_scan.Begin(fullComparison);
    m_state.m_bListFetched = false;
    if (m_fetch.FetchPublishedFile(m_strUrlUpdateList, m_strListTemp, kUpdateListSize,
                                   "Cannot Open Notifymsg File!") == Fetched::quitting) {
        m_nStep = STEP_STOPPED;
        return;
    }
    // The list must hold what its format promises, and be the list of the version that
    // the version file publishes (the publisher writes both): otherwise the tree is
    // inconsistent, and neither file is recorded.
    const ListShape shape = CheckUpdateList(m_strListTemp, m_state.m_nPublishedVersion);
    if (shape != ListShape::sound || !m_scan.Open(m_strListTemp)) {
        DeleteFileAnyway(m_strListTemp);
        OnInfoNotOpened(shape == ListShape::otherVersion ? "The update list does not match the version file!"
                                                         : "Cannot Open Update List File!",
                        self);
        return;
    }
    m_state.m_nOpenFailures = 0;
    m_state.m_bListFetched = true;
    // The player's File Check also looks at every file's content.
    if (m_bRecheck)
        m_scan.CheckContent(m_fetch.Tree(), m_strListTemp);
    m_nStep = STEP_SCAN_LIST;
}

void PatchCycle::ScanListLine()
{
    if (!m_scan.ScanLine(m_nLocalVersion))
        m_nStep = STEP_FINISH;
}

void PatchCycle::Finish()
{
    m_scan.End();
    const FoundFiles& found = m_state.m_found;
    if (found.m_vecFiles.empty() || found.m_nTotalBytes == 0) {
        m_view.SetStatusText("Start Game");
        m_view.SetFileProgress(100);
        m_view.SetTotalProgress(100);
        m_view.SetPercentText("100%");
        m_view.ShowPercent(false);
        m_bReady = true;
        m_view.EnableCommands(true);
        // Nothing is to be fetched: no part kept from an earlier attempt will be continued.
        m_journal.DropKeptDownloads();
        InstallFetchedInfo();
        EndFinishedCycle();
    } else {
        m_view.SetFileProgress(0);
        m_view.SetTotalProgress(0);
        m_view.SetPercentText("  0%");
        const ApplyPass::Outcome pass = m_pass.Run(m_state.m_found.m_vecFiles, found.m_nTotalBytes);
        if (pass.stopped)
            AwaitRetry();
        else
            EndApplyPass(pass);
    }
    m_nStep = STEP_STOPPED;
}

void PatchCycle::InstallFetchedInfo()
{
    CopyOverFile(m_strVersionTemp, PatchInfo::kAppliedVersion);
    DeleteFileAnyway(m_strVersionTemp);
    // A "temp.dat" that this cycle did not fetch is no published list of this cycle.
    if (m_state.m_bListFetched) {
        CopyOverFile(m_strListTemp, PatchInfo::kAppliedList);
        DeleteFileAnyway(m_strListTemp);
    }
}

void PatchCycle::EndApplyPass(const ApplyPass::Outcome& pass)
{
    // Every working file of the pass is gone, or goes now.
    if (pass.workingFilesGone && !pass.quitting)
        m_journal.RemoveLeftoversOfACleanPass();
    else
        m_journal.RemoveLeftovers();
    if (pass.quitting || pass.incomplete) {
        // The applied version file and list stay the old ones: after a quit the files
        // were not all handled, after a failed file one of them is not in place.
        DeleteFileAnyway(m_strVersionTemp);
        DeleteFileAnyway(m_strListTemp);
    } else {
        InstallFetchedInfo();
    }
    m_view.SetStatusText(pass.incomplete ? ApplyPass::kIncomplete : "Download Complete!");
    if (pass.incomplete && !pass.quitting) {
        // A listed file is not in place: the game must not start on this folder.
        AwaitRetry();
    } else {
        m_bReady = true;
        m_view.EnableCommands(true);
    }
    EndFinishedCycle();
    m_view.SetFileProgress(100);
    m_view.SetTotalProgress(100);
    m_view.SetPercentText("100%");
    m_view.ShowPercent(false);
}

void PatchCycle::EndFinishedCycle()
{
    RemoveStaleFiles(m_strRegKey);
    m_bRecheck = false;
}
