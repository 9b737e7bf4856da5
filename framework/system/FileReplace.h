// Puts a finished file in place of another in one step, so that the target is either
// the new file or exactly the old one: content, attributes and times.
#pragma once

#include <string>

// Replaces `target` by `staged` (a file beside it, on the same volume) and leaves no
// `staged` behind. A missing target is simply created. A read-only target is replaced
// too; it loses read-only only for the moment of the replacement.
//
// Throws CFileException, with `target` as its file, when the target cannot be replaced:
// another program holds it open, it is a folder, or the system refuses the rename. The
// target is then as it was, read-only attribute included, and `staged` is still there
// for the caller to delete.
//
// `seen` is what the caller last saw at `target`, a hint that is never trusted: with
// TargetSeen::absent the move is tried first as into a free name, with no look at the
// target before (under Wine a look for a name that is not there scans its whole folder),
// and only a target that is there after all takes the way above.
enum class TargetSeen { unknown, absent };
void ReplaceFileWith(const std::string& staged, const std::string& target, TargetSeen seen = TargetSeen::unknown);

// Deletes `path`, read-only or not. False when it is still there afterwards (missing
// counts as deleted). A failed deletion leaves a read-only file read-only.
bool DeleteFileAnyway(const std::string& path);
