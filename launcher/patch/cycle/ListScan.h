// Step 3 of the patch cycle: the update list read one line per step, version by version
// or as a full comparison, and every entry whose local file differs added to the files
// to fetch, its folder made on the way. Windows only.
#pragma once

#include <string>
#include <utility>

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/EntryLine.h"
#include "launcher/patch/cycle/ContentCheck.h"
#include "launcher/patch/cycle/FoundFiles.h"
#include "launcher/patch/cycle/OldArchiveSweep.h"

class PatchView;
class PublishedTree;
enum class LocalCopy;

class ListScan {
public:
    // Entries go to `found`, folder failures and the status line to `view`.
    ListScan(PatchView& view, FoundFiles& found) : m_view(view), m_found(found), m_contentCheck(view) {}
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
    // File Check by content: a full comparison of the list at `listPath`, opened, also
    // holds every file that passes size and time against the SHA-256 that `tree`'s
    // manifest lists for it (ContentCheck.h). Nothing without a manifest: File Check is
    // then the size-and-time comparison alone.
    void CheckContent(const PublishedTree& tree, const std::string& listPath);
    // Reads one line; false once the scan has reached its end (the list is then closed).
    // A version-by-version scan takes the sections of versions above `localVersion`.
    bool ScanLine(int localVersion);
    // After the last line, also when no list was scanned: a full comparison removes the
    // archives that earlier launchers left beside listed files, and a check by content
    // names the files it could not read. Then the scan is over.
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
        const PublishedTree* m_pContentTree = nullptr;  // File Check by content against it
    };
    bool ScanAllFilesLine(const std::string& line);
    bool ScanVersionLine(const std::string& line, int localVersion);
    // An entry that the scan takes: compared with the local file, and added when that differs.
    void ConsiderEntry(const EntryLine& entry);
    // The same for an entry whose path stays inside the game folder.
    void CompareEntry(const EntryLine& entry);
    void AddEntry(const EntryLine& entry, bool localAbsent);
    // The verdict of the check by content on an entry that size and time found current.
    LocalCopy CompareContent(const EntryLine& entry, LocalCopy bySizeAndTime);

    PatchView& m_view;
    FoundFiles& m_found;
    std::string m_strServerFolder;
    CStdioFile m_fileList;
    State m_state;
    ContentCheck m_contentCheck;
    // Scratch of the line at hand, kept from line to line so that a list of any length
    // is read without an allocation per line: the line, its entry and its status text.
    std::string m_line;
    EntryLine m_entry;
    std::string m_statusText;
};
