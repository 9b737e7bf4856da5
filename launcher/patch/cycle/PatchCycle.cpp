#include "launcher/patch/cycle/PatchCycle.h"

#include "common/http/DownloadProgress.h"
#include "framework/AfxMessageBox.h"
#include "kvl_settings.h"
#include "launcher/patch/info/InfoLineReader.h"
#include "launcher/patch/info/InstalledVersion.h"
#include "launcher/patch/info/KvlVersion.h"
#include "launcher/patch/cycle/LocalFiles.h"
#include "launcher/patch/compare/MakeFolders.h"
#include "launcher/patch/info/PatchInfoNames.h"
#include "launcher/patch/compare/StaleFiles.h"
#include "launcher/patch/info/VersionFile.h"

namespace {
// Expected sizes for the information files; with progress off they only stand in.
constexpr std::uint32_t kVersionFileSize = 1;
constexpr std::uint32_t kKvlDatSize = 1;
constexpr std::uint32_t kUpdateListSize = 500;

constexpr const char* kNoPatchInfo = "Cannot get the patch information. Press File Check to try again.";
}  // namespace

PatchCycle::PatchCycle(PatchView& view)
    : m_strListTemp(PatchInfo::kFetchedList), m_strVersionTemp(PatchInfo::kFetchedVersion), m_view(view)
{
}

bool PatchCycle::CycleHost::PumpWaitingMessages()
{
    if (!m_cycle.m_view.PumpWaitingMessages())
        m_bQuitting = true;
    return !m_bQuitting;
}

void PatchCycle::InitServerStrings()
{
    m_strHost = std::string(KVL_PATCH_HOST) + "/";
    m_strRegKey = "SOFTWARE\\Tandro\\KVL";
    m_strBasePath = KVL_SERVER_BASE;
    const std::string info = m_strHost + m_strBasePath + PatchInfo::kServerFolder;
    m_strUrlVersion = info + PatchInfo::kServerVersion;
    m_strUrlKvlDat = info + PatchInfo::kServerKvlDat;
    m_strUrlKvlExe = info + PatchInfo::kServerKvlExe;
    m_strUrlUpdateList = info + PatchInfo::kServerUpdateList;
}

void PatchCycle::ReleasePatchData()
{
    // A scan cut short still holds the list open, which would keep it from being deleted.
    m_fileList.Abort();
    ::DeleteFileA(m_strListTemp.c_str());
    m_vecFiles.clear();
    m_itCurrent = m_vecFiles.end();
}

BOOL PatchCycle::MakeFolders(const std::string& path) { return ::MakeFolders(path); }

void PatchCycle::RemoveStaleFiles() { ::RemoveStaleFiles(m_strRegKey); }

void PatchCycle::BeginRecheck()
{
    m_bReady = 0;
    m_bRecheck = 1;
    m_nStep = STEP_OPEN_VERSION;
    g_nLastPercent = 0;
    m_nFileCount = 0;
    m_nTotalBytes = 0;
    m_nDoneBytes = 0;
    // Entries of the last cycle were fetched then; left in the list they would be fetched
    // again beside the new ones, while the counters no longer include them.
    m_vecFiles.clear();
    m_itCurrent = m_vecFiles.end();
    StartCycle();
}

void PatchCycle::StartCycle()
{
    m_nOpenFailures = 0;
    m_bListFetched = false;
    m_bAwaitsRetry = false;
}

void PatchCycle::RunPatchStep(int step)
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
    default:
        break;
    }
}

PatchCycle::Fetched PatchCycle::FetchWorkingFile(const std::string& address, const std::string& localName,
                                                 std::uint32_t expectedSize)
{
    DeleteLocalFile(localName);
    const int stored = m_download.DownloadFile(address, localName, expectedSize, false);
    if (m_host.Quitting())
        return Fetched::quitting;
    return stored ? Fetched::stored : Fetched::failed;
}

void PatchCycle::OnInfoNotOpened(const char* message, Step retryStep)
{
    AfxMessageBox(message);
    if (++m_nOpenFailures < kMaxOpenAttempts) {
        m_nStep = retryStep;
        return;
    }
    m_nStep = STEP_STOPPED;
    m_view.SetStatusText(kNoPatchInfo);
    AwaitRetry();
}

void PatchCycle::AwaitRetry()
{
    m_bReady = 0;
    m_bAwaitsRetry = true;
    m_view.OfferRecheck();
}

void PatchCycle::FetchInfo()
{
    m_view.SetStatusText("Check Files.. ");
    StartCycle();
    switch (FetchWorkingFile(m_strUrlVersion, m_strVersionTemp, kVersionFileSize)) {
    case Fetched::quitting:
        m_nStep = STEP_STOPPED;
        return;
    case Fetched::failed:
        AfxMessageBox("Cannot Open Version File!");
        break;
    case Fetched::stored:
        break;
    }
    switch (FetchWorkingFile(m_strUrlKvlDat, PatchInfo::kFetchedKvlDat, kKvlDatSize)) {
    case Fetched::quitting:
        m_nStep = STEP_STOPPED;
        return;
    case Fetched::failed:
        AfxMessageBox("Cannot Open KVL.dat File!");
        break;
    case Fetched::stored:
        break;
    }

    m_nLocalVersion = ReadInstalledVersion(PatchInfo::kAppliedList);

    const float installed = ReadKvlVersion(PatchInfo::kInstalledKvlDat);
    const float published = ReadKvlVersion(PatchInfo::kFetchedKvlDat);
    if (!SameKvlVersion(installed, published) && !RefreshKvlExe()) {
        m_nStep = STEP_STOPPED;
        return;
    }
    m_nStep = STEP_OPEN_VERSION;
}

void PatchCycle::OpenVersion()
{
    // After step 0 the file is fresh; a re-check, and every try after a failed one,
    // fetches it again.
    if (m_bRecheck || m_nOpenFailures > 0) {
        switch (FetchWorkingFile(m_strUrlVersion, m_strVersionTemp, kVersionFileSize)) {
        case Fetched::quitting:
            m_nStep = STEP_STOPPED;
            return;
        case Fetched::failed:
            AfxMessageBox("Cannot Download Version File!");
            break;
        case Fetched::stored:
            break;
        }
    }
    if (!InfoLineReader::Open(m_fileVersion, m_strVersionTemp)) {
        OnInfoNotOpened("Cannot Open version File!", STEP_OPEN_VERSION);
        return;
    }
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
    m_nOpenFailures = 0;

    // In 64 bits, so that no installed version overflows L + 5 or L + 6.
    const std::int64_t installed = m_nLocalVersion;
    const std::int64_t published = m_bRecheck ? installed + 6 : *read;
    if (published < installed) {
        m_nStep = STEP_FINISH;
    } else if (published < installed + 5) {
        m_nStep = STEP_OPEN_LIST_DELTA;
    } else {
        m_nStep = STEP_OPEN_LIST_FULL;
        m_bAllFiles = 1;
    }
}

void PatchCycle::OpenList(bool fullComparison)
{
    const Step self = fullComparison ? STEP_OPEN_LIST_FULL : STEP_OPEN_LIST_DELTA;
    m_bListFetched = false;
    switch (FetchWorkingFile(m_strUrlUpdateList, m_strListTemp, kUpdateListSize)) {
    case Fetched::quitting:
        m_nStep = STEP_STOPPED;
        return;
    case Fetched::failed:
        AfxMessageBox("Cannot Open Notifymsg File!");
        break;
    case Fetched::stored:
        break;
    }
    if (!InfoLineReader::Open(m_fileList, m_strListTemp)) {
        OnInfoNotOpened("Cannot Open Update List File!", self);
        return;
    }
    m_nOpenFailures = 0;
    m_bListFetched = true;
    InfoLineReader::SkipLines(m_fileList, 6);
    if (fullComparison) {
        m_bInAllFiles = 0;
    } else {
        m_bTakeSection = 0;
        m_bReplaceMode = 0;
    }
    m_nStep = STEP_SCAN_LIST;
}

void PatchCycle::Finish()
{
    if (m_vecFiles.empty() || m_nTotalBytes == 0) {
        m_view.SetStatusText("Start Game");
        m_view.SetFileProgress(100);
        m_view.SetTotalProgress(100);
        m_view.SetPercentText("100%");
        m_view.ShowPercent(false);
        m_bReady = 1;
        m_view.EnableCommands(true);
        InstallFetchedInfo();
        RemoveStaleFiles();
        ClearCycleFlags();
    } else {
        m_view.SetFileProgress(0);
        m_view.SetTotalProgress(0);
        m_view.SetPercentText("  0%");
        ApplyUpdates();
    }
    m_nStep = STEP_STOPPED;
}

void PatchCycle::InstallFetchedInfo()
{
    CopyOverFile(m_strVersionTemp, PatchInfo::kAppliedVersion);
    DeleteLocalFile(m_strVersionTemp);
    // A "temp.dat" that this cycle did not fetch is no published list of this cycle.
    if (m_bListFetched) {
        CopyOverFile(m_strListTemp, PatchInfo::kAppliedList);
        DeleteLocalFile(m_strListTemp);
    }
}

void PatchCycle::ClearCycleFlags()
{
    m_bRecheck = 0;
    m_bAllFiles = 0;
    m_bInAllFiles = 0;
}
