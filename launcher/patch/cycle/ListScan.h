// Step 3 of the patch cycle: the update list read one line per step, version by version
// or as a full comparison, and every entry whose local file differs added to the files
// to fetch, its folder made on the way. Windows only.
#pragma once

#include <string>
#include <utility>

#include "framework/system/CStdioFile.h"
#include "launcher/patch/cycle/FoundFiles.h"
#include "launcher/patch/cycle/OldArchiveSweep.h"

struct EntryLine;
class PatchView;

class ListScan {
public:
    // Entries go to `found`, folder failures and the status line to `view`.
    ListScan(PatchView& view, FoundFiles& found) noexcept : m_view(view), m_found(found) {}
    ListScan(const ListScan&) = delete;
    ListScan& operator=(const ListScan&) = delete;

    // Host and server folder, which every entry's address begins with.
    void Configure(std::string serverFolder) { m_strServerFolder = std::move(serverFolder); }

    // A new scan of either kind; what an earlier one noted is forgotten. Every field of
    // the scan starts here.
    void Begin(bool fullComparison);
    // Opens the fetched list at `path` and passes its six head lines. False when it does
    // not open.
    bool Open(const std::string& path);
    // Reads one line; false once the scan has reached its end (the list is then closed).
    // A version-by-version scan takes the sections of versions above `localVersion`.
    bool ScanLine(int localVersion);
    // After the last line, also when no list was scanned: a full comparison removes the
    // archives that earlier launchers left beside listed files. Then the scan is over.
    void End();
    // Lets go of the list at once: a scan cut short must not keep it from being deleted.
    void Abort() noexcept { m_fileList.Abort(); }

    bool FullComparison() const noexcept { return m_state.m_bAllFiles; }
    bool InAllFilesSection() const noexcept { return m_state.m_bInAllFiles; }

private:
    // Everything one scan notes, begun afresh as a whole.
    struct State {
        bool m_bAllFiles = false;     // full comparison: only "[ALLFILES]" counts
        bool m_bInAllFiles = false;   // the full comparison has reached "[ALLFILES]"
        bool m_bTakeSection = false;  // version by version: the current section is taken
        bool m_bReplaceMode = false;  // "[NEWFILES]": a new entry replaces an earlier one
        OldArchiveSweep m_oldArchives;  // "<file>.zip" left by earlier launchers
    };
    bool ScanAllFilesLine(const std::string& line);
    bool ScanVersionLine(const std::string& line, int localVersion);
    // An entry that the scan takes: compared with the local file, and added when that differs.
    void ConsiderEntry(const EntryLine& entry);
    void AddEntry(const EntryLine& entry, bool localAbsent);

    PatchView& m_view;
    FoundFiles& m_found;
    std::string m_strServerFolder;
    CStdioFile m_fileList;
    State m_state;
};
