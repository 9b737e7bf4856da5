// Where the launcher's form of the downloader keeps, for a working file, what the server
// said about its whole body, so that a later attempt continues the file where a cut or a
// kill left it instead of fetching it again from its first byte. The patch cycle's work
// journal implements it. Portable.
#pragma once

#include <optional>
#include <string>

#include "common/http/RangeResume.h"

class ResumeJournal {
public:
    // The note of `localPath`, when an earlier attempt made one.
    virtual std::optional<ResumeNote> Find(const std::string& localPath) = 0;
    // Called before the first byte of a body that may be continued later is written to
    // `localPath`: the note must outlast the process from here on.
    virtual void Note(const std::string& localPath, const ResumeNote& note) = 0;
    // `localPath` can no longer be continued (it arrived whole, or was started again).
    virtual void Drop(const std::string& localPath) = 0;

protected:
    ~ResumeJournal() = default;
};
