// The lock that keeps two publishing runs off one tree: a file beside the tree that one
// run holds from before it reads the published tree until its new tree is in place. The
// system lets it go when the run ends in any way, killed too, so a stopped run never
// locks out the next. One backend per platform: flock on the host, a file opened without
// sharing on Windows.
#pragma once

#include <string>

#include "framework/system/FileHandle.h"

class TreeLock {
public:
    // Takes the lock of the tree folder `tree`, the file "<tree>.lock" (the folder above
    // `tree` must exist). Throws PublishError at once, with the other run's process id,
    // when another run holds it.
    explicit TreeLock(const std::string& tree);
    // Removes the lock file and lets the lock go.
    ~TreeLock();

    TreeLock(const TreeLock&) = delete;
    TreeLock& operator=(const TreeLock&) = delete;

private:
    std::string m_path;
    FileHandle m_file;
};

// The refusal of a run that finds the tree locked; `holder` is the other run's process
// id, 0 when it has not written it yet.
std::string LockedMessage(const std::string& tree, unsigned long holder);
