// The record of the working files a patch cycle makes in the game folder, so that a
// start after a run that was ended part-way (killed, the machine switched off) removes
// what that run left. Every working file has a name that only the launcher uses; the
// archive of a listed file, for one, lies beside it under an ending no game file has.
// Windows only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "common/http/ResumeJournal.h"
#include "launcher/patch/fetchlist/UpdateFileList.h"

// A listed file's archive that a cut or a kill left part-way stays, with what the server
// said about the whole archive, so that the next attempt continues it (ResumeJournal).
class WorkJournal final : public ResumeJournal {
public:
    // Notes the working files of every listed file (its archive, the archive's partial
    // download, the unpacked entry before it is put in place) before any of them is made,
    // in one go: the notes reach the disk before this returns, and a flush for every file
    // of the pass cost as much as unpacking it. A note of a file that the pass does not
    // reach costs nothing later: only a noted name that exists is deleted.
    void RecordListedFiles(const UpdateFileList& files);

    // Notes the working files of a delta for the listed file `localPath` (the delta, its
    // partial download, the new contents made from it) before any of them is made. Only
    // the few files that have a delta pay for it, so it is not among the notes above.
    void RecordDeltaFiles(const std::string& localPath);

    // Deletes every working file an earlier run may have left: those it noted, and the
    // copies and partial downloads of the cycle's own information files. Then forgets the
    // notes. Names that would leave the game folder are passed over. Only the archives
    // that can be continued stay (part of their noted length there), with their notes.
    void RemoveLeftovers();
    // The same at the end of a pass that saw every noted working file it made go and
    // made no other: the notes are forgotten without looking for each of their names
    // (three per listed file, each look as dear as a small file's write under Wine).
    // Archives kept to be continued go too: the pass fetched every listed file, so no
    // later one continues them.
    void RemoveLeftoversOfACleanPass();
    // Deletes the archives kept to be continued, and their notes: a cycle that fetches
    // nothing leaves none behind.
    void DropKeptDownloads();

    // ResumeJournal. A note reaches the operating system before Note returns, so a kill
    // keeps it; it is not flushed: a note lost with the power takes its part along (the
    // clean-up then deletes it as a leftover), and a part that lost its last bytes is
    // continued from where it ends.
    std::optional<ResumeNote> Find(const std::string& localPath) override;
    void Note(const std::string& localPath, const ResumeNote& note) override;
    void Drop(const std::string& localPath) override;

    // The cycle ended with its working files gone: the notes are no longer needed.
    void Forget();

private:
    // The notes of the file of resume notes, the last of each name; then those of this run.
    std::map<std::string, ResumeNote> ReadResumeNotes() const;
    void AppendResumeLines(const std::string& lines) const;

    // The archives that can be continued, as far as this run knows.
    std::map<std::string, ResumeNote> m_notes;
};
