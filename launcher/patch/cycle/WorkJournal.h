// The record of the working files a patch cycle makes in the game folder, so that a
// start after a run that was ended part-way (killed, the machine switched off) removes
// what that run left. Every working file has a name that only the launcher uses; the
// archive of a listed file, for one, lies beside it under an ending no game file has.
// Windows only.
#pragma once

#include <string>

#include "launcher/patch/fetchlist/UpdateFileList.h"

class WorkJournal {
public:
    // Notes the working files of every listed file (its archive, the archive's partial
    // download, the unpacked entry before it is put in place) before any of them is made,
    // in one go: the notes reach the disk before this returns, and a flush for every file
    // of the pass cost as much as unpacking it. A note of a file that the pass does not
    // reach costs nothing later: only a noted name that exists is deleted.
    void RecordListedFiles(const UpdateFileList& files);

    // Deletes every working file an earlier run may have left: those it noted, and the
    // copies and partial downloads of the cycle's own information files. Then forgets the
    // notes. Names that would leave the game folder are passed over.
    void RemoveLeftovers();
    // The same at the end of a pass that saw every noted working file it made go and
    // made no other: the notes are forgotten without looking for each of their names
    // (three per listed file, each look as dear as a small file's write under Wine).
    void RemoveLeftoversOfACleanPass();

    // The cycle ended with its working files gone: the notes are no longer needed.
    void Forget();
};
