// The launcher's patch cycle: its state (the list of files to fetch, the counters, the
// step of the state machine and its flags, the server addresses) and the state machine
// itself, RunPatchStep. The main window owns one and supplies the view: the panel's
// display operations, the message boxes and the message pump.
//
// A cycle runs 0 -> 1 -> 2, then 4 directly, or 5 or 6 -> 3 (once per line of the
// update list) -> 4, and stops at -1. The first timer tick starts at 0 (BeginCycle), a
// re-check (BeginRecheck) at 1. The state is the cycle's own: callers configure it,
// start it, run its steps and read what it found.
#pragma once

#include <cstdint>
#include <string>

#include "common/http/CHTTPDown.h"
#include "common/http/DownloadHost.h"
#include "common/signed/PublishedTree.h"
#include "framework/system/CStdioFile.h"
#include "launcher/patch/cycle/CycleConfig.h"
#include "launcher/patch/cycle/PatchView.h"
#include "launcher/patch/cycle/OldArchiveSweep.h"
#include "launcher/patch/cycle/WorkJournal.h"
#include "launcher/patch/fetchlist/CUpdateEntry.h"
#include "launcher/patch/fetchlist/UpdateFileList.h"

struct EntryLine;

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
    bool AwaitsRetry() const noexcept { return m_bAwaitsRetry; }

    // Deletes the fetched update list "temp.dat" and every entry of m_vecFiles.
    void ReleasePatchData();

    // For the driver of the cycle when an error ended a step: what the step did not
    // finish is not in place, so the cycle stops not ready, with File Check offered.
    void EndAfterError();

    // What the cycle found so far, for the component tests and benchmarks.
    const UpdateFileList& Files() const noexcept { return m_vecFiles; }
    std::uint32_t FileCount() const noexcept { return m_nFileCount; }
    std::uint32_t TotalBytes() const noexcept { return m_nTotalBytes; }
    int LocalVersion() const noexcept { return m_nLocalVersion; }
    bool Rechecking() const noexcept { return m_bRecheck; }
    bool FullComparison() const noexcept { return m_bAllFiles; }
    bool InAllFilesSection() const noexcept { return m_bInAllFiles; }

private:
    // What the downloader sees of the cycle: the progress of the pass on the view's panel,
    // and the view's pump. When the pump reports that the application is quitting, the
    // patch data is released and the cycle remembers it, since the download then still
    // returns 1.
    class CycleHost final : public DownloadHost {
    public:
        explicit CycleHost(PatchCycle& cycle) noexcept : m_cycle(cycle) {}
        void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) override;
        bool KeepGoing() override;
        bool Quitting() const noexcept { return m_bQuitting; }

    private:
        PatchCycle& m_cycle;
        bool m_bQuitting = false;
    };

    enum class Fetched { stored, failed, quitting };

    // The steps.
    void FetchInfo();
    void OpenVersion();
    void Decide();
    void OpenList(bool fullComparison);
    void ScanListLine();
    void Finish();

    // Step 0's refresh of KVL.exe when KVL.dat and the published one differ. False when
    // the application began quitting during the fetch.
    bool RefreshKvlExe();
    // Step 3 with an entry that the scan takes: compared with the local file, and added
    // when that differs.
    void ConsiderEntry(const EntryLine& entry);
    void AddEntry(const EntryLine& entry, bool localAbsent);
    // The folder chain for a file about to be fetched; true when `path` names a folder.
    bool MakeFolders(const std::string& path);
    // Deletes the files the installed update list declares stale.
    void RemoveStaleFiles();
    // Fetches and unpacks every entry of m_vecFiles, then ends the cycle as ready.
    void ApplyUpdates();

    // Fetches `address` to the working file `localName` without progress. The working
    // file is deleted first, so that after a failure nothing old or partial is read as
    // this cycle's. A failure shows `failureMessage`.
    Fetched FetchWorkingFile(const std::string& address, const std::string& localName, std::uint32_t expectedSize,
                             const char* failureMessage);
    // The publisher's signature over the tree (PublishedFiles.cpp); a build without keys
    // checks nothing. FetchManifest fetches the manifest and its signature and keeps the
    // manifest when the signature is the publisher's; otherwise it says so, and every
    // file of the tree then counts as not the publisher's. False when the application
    // began quitting.
    bool FetchManifest();
    // FetchWorkingFile, then the check that the file is the publisher's: one that is not
    // is deleted, reported, and counts as a failed fetch.
    Fetched FetchPublishedFile(const std::string& address, const std::string& localName, std::uint32_t expectedSize,
                               const char* failureMessage);
    // True when `path` is what the manifest lists for the tree's `name`, or the build has
    // no keys. Otherwise it tells the player and returns false.
    bool AcceptPublished(const std::string& name, const std::string& path);
    // The name of a server address in the published tree: the part below the server folder.
    std::string TreeName(const std::string& address) const;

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
    // The cycle's flags after it ended.
    void ClearCycleFlags();
    // The finishing steps of the download-and-apply pass. After a quit, or when a file
    // could not be put in place, the fetched version file and list are not applied.
    void EndApplyPass(bool quitting, bool incomplete, bool workingFilesGone);

    PatchView& m_view;
    CycleHost m_host{*this};

    UpdateFileList m_vecFiles;
    UpdateFileList::iterator m_itCurrent = m_vecFiles.end();
    std::uint32_t m_nTotalBytes = 0;
    std::uint32_t m_nDoneBytes = 0;
    std::uint32_t m_nFileCount = 0;
    bool m_bTakeSection = false;
    bool m_bReplaceMode = false;
    bool m_bAllFiles = false;
    bool m_bInAllFiles = false;
    bool m_bReady = false;
    Step m_nStep = STEP_STOPPED;
    std::string m_strListTemp;
    std::string m_strVersionTemp;
    bool m_bRecheck = false;
    int m_nLocalVersion = 0;
    CStdioFile m_fileVersion;
    CStdioFile m_fileList;

    CHTTPDown m_download;
    WorkJournal m_journal;
    std::string m_strHost;
    std::string m_strRegKey;
    std::string m_strBasePath;
    std::string m_strUrlVersion;
    std::string m_strUrlKvlDat;
    std::string m_strUrlKvlExe;
    std::string m_strUrlUpdateList;
    std::string m_strUrlManifest;
    std::string m_strUrlSignature;
    PublishedTree m_published{""};

    int m_nOpenFailures = 0;      // tries in a row at the current information file
    std::int32_t m_nPublishedVersion = 0;  // what this cycle's version file announces
    OldArchiveSweep m_oldArchives;         // "<file>.zip" left by earlier launchers
    bool m_bListFetched = false;  // "temp.dat" holds this cycle's update list
    bool m_bAwaitsRetry = false;
};
