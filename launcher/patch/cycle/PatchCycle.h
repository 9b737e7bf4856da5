// The launcher's patch cycle: the state machine, RunPatchStep, with its configuration
// and its view. Each phase keeps its own state: the fetches of published files
// (PublishedFetch), the update list's scan (ListScan) and the download-and-apply pass
// (ApplyPass); what lasts one cycle is reset as a whole when the cycle starts. The main
// window owns one and supplies the view: the panel's display operations, the message
// boxes and the message pump.
//
// A cycle runs 0 -> 1 -> 2, then 4 directly, or 5 or 6 -> 3 (once per line of the
// update list) -> 4, and stops at -1. The first timer tick starts at 0 (BeginCycle), a
// re-check (BeginRecheck) at 1. The state is the cycle's own: callers configure it,
// start it, run its steps and read what it found.
#pragma once

#include <cstdint>
#include <string>

#include "common/http/DownloadHost.h"
#include "framework/system/CStdioFile.h"
#include "launcher/patch/cycle/ApplyPass.h"
#include "launcher/patch/cycle/CycleConfig.h"
#include "launcher/patch/cycle/FoundFiles.h"
#include "launcher/patch/cycle/ListScan.h"
#include "launcher/patch/cycle/PatchView.h"
#include "launcher/patch/cycle/PublishedFetch.h"
#include "launcher/patch/cycle/WorkJournal.h"

class PatchCycle {
public:
    enum Step {
        STEP_STOPPED = -1,
        STEP_FETCH_INFO = 0,       // version file, KVL.dat, installed version, KVL.exe refresh
        STEP_OPEN_VERSION = 1,     // open the fetched version file
        STEP_DECIDE = 2,           // nothing to do, version-by-version scan, or full comparison
        STEP_SCAN_LIST = 3,        // one line of the update list per call
        STEP_FINISH = 4,           // ready, or the download-and-apply pass
        STEP_OPEN_LIST_FULL = 5,   // fetch and open the update list for a full comparison
        STEP_OPEN_LIST_DELTA = 6,  // the same for a version-by-version scan
    };

    // A version file or update list that does not open is tried this many times in a
    // row; then the cycle stops and the player can start a new one with File Check.
    static constexpr int kMaxOpenAttempts = 3;

    explicit PatchCycle(PatchView& view);
    PatchCycle(const PatchCycle&) = delete;
    PatchCycle& operator=(const PatchCycle&) = delete;

    // The patch server's addresses and the installation's key, before the first cycle.
    void InitServerStrings(const CycleConfig& config);

    // The first cycle of the run: step 0 is next.
    void BeginCycle();
    // The state part of a re-check: the next cycle starts at step 1, fetches the version
    // file again and compares every published file. Empties m_vecFiles, so that the new
    // cycle fetches only what it found itself, and sets the counters and g_nLastPercent
    // to 0.
    void BeginRecheck();

    // The step that runs next; STEP_STOPPED once the cycle has ended.
    Step CurrentStep() const noexcept { return m_nStep; }
    // Performs step `step` and stores the next one. Messages go to the view's message
    // box, progress to its panel. Framework file errors (CFileException) and ZIP reader
    // errors pass through to the caller.
    void RunPatchStep(Step step);

    // True once a cycle ended with the game folder checked: the game may start.
    bool IsReady() const noexcept { return m_bReady; }
    // True when the last cycle stopped without every listed file in place: the version
    // file or the update list did not open after kMaxOpenAttempts tries, a download
    // failed, or a file of the pass could not be put in place. Nothing runs, the cycle is
    // not ready, and a re-check is what the player is asked for.
    bool AwaitsRetry() const noexcept { return m_state.m_bAwaitsRetry; }

    // Deletes the fetched update list "temp.dat" and every entry of m_vecFiles.
    void ReleasePatchData();

    // For the driver of the cycle when an error ended a step: what the step did not
    // finish is not in place, so the cycle stops not ready, with File Check offered.
    void EndAfterError();

    // What the cycle found so far, for the component tests and benchmarks.
    const UpdateFileList& Files() const noexcept { return m_state.m_found.m_vecFiles; }
    std::uint32_t FileCount() const noexcept { return m_state.m_found.m_nFileCount; }
    std::uint32_t TotalBytes() const noexcept { return m_state.m_found.m_nTotalBytes; }
    int LocalVersion() const noexcept { return m_nLocalVersion; }
    bool Rechecking() const noexcept { return m_bRecheck; }
    const ListScan& Scan() const noexcept { return m_scan; }

private:
    // What the downloader sees of the cycle: the progress of the pass on the view's panel,
    // and the view's pump. When the pump reports that the application is quitting, the
    // patch data is released.
    class CycleHost final : public DownloadHost {
    public:
        explicit CycleHost(PatchCycle& cycle) noexcept : m_cycle(cycle) {}
        void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) override;
        bool KeepGoing() override;

    private:
        PatchCycle& m_cycle;
        bool m_bQuitting = false;
    };

    using Fetched = PublishedFetch::Fetched;

    // The steps.
    void RunStep(Step step);
    // The support log's line for a cycle that stopped.
    void LogEnd() const;
    void FetchInfo();
    void OpenVersion();
    void Decide();
    void OpenList(bool fullComparison);
    void ScanListLine();
    void Finish();

    // The release statement of the cycle, before anything of the tree is used
    // (PublishedFetch::FetchRelease). False when the cycle stops on it: quitting, or a
    // statement the folder may not take, with the status line saying why.
    bool TakeRelease();
    // Shows `message` for a version file or update list that did not open, and either
    // goes back to `retryStep` or, after kMaxOpenAttempts tries in a row, stops the cycle.
    void OnInfoNotOpened(const char* message, Step retryStep);
    // Ends a cycle that leaves the launcher not ready: Start stays off and refused, File
    // Check acts.
    void AwaitRetry();
    // State every cycle starts from.
    void ResetCycleState();
    // Ends a successful cycle: the fetched version file and update list become the
    // applied ones. The update list only when this cycle fetched it.
    void InstallFetchedInfo();
    // The finishing steps of the download-and-apply pass. After a quit, or when a file
    // could not be put in place, the fetched version file and list are not applied.
    void EndApplyPass(const ApplyPass::Outcome& pass);
    // The end of every cycle that finished its steps: stale files go, and the next cycle
    // is no re-check unless asked for.
    void EndFinishedCycle();

    // Everything one cycle notes, begun afresh as a whole by ResetCycleState.
    struct CycleState {
        FoundFiles m_found;
        int m_nOpenFailures = 0;               // tries in a row at the current information file
        std::int32_t m_nPublishedVersion = 0;  // what this cycle's version file announces
        bool m_bListFetched = false;           // "temp.dat" holds this cycle's update list
        bool m_bAwaitsRetry = false;
    };

    PatchView& m_view;
    CycleHost m_host{*this};

    // The configuration, from InitServerStrings.
    std::string m_strRegKey;
    std::string m_strUrlVersion;
    std::string m_strUrlKvlDat;
    std::string m_strUrlKvlExe;
    std::string m_strUrlUpdateList;
    const std::string m_strListTemp;
    const std::string m_strVersionTemp;

    // What lasts from cycle to cycle: the step, the installed version read at the run's
    // first cycle, whether the next cycle is a re-check, and whether the game may start.
    Step m_nStep = STEP_STOPPED;
    Step m_nLoggedStep = STEP_STOPPED;
    int m_nLocalVersion = 0;
    bool m_bRecheck = false;
    bool m_bReady = false;

    CycleState m_state;
    CStdioFile m_fileVersion;
    WorkJournal m_journal;
    PublishedFetch m_fetch{m_host, m_view};
    ListScan m_scan{m_view, m_state.m_found};
    ApplyPass m_pass{m_view, m_fetch, m_journal, m_host};
};
