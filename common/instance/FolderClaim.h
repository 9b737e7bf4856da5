// One launcher for a game folder at a time. A running launcher holds a named object of
// the session for its folder, carrying its process id; the object goes with the process
// however it ends, so a killed launcher leaves no claim behind. A later launcher or
// bootstrap for the same folder finds the claim and brings the running launcher forward
// instead of working beside it.
#pragma once

#include <windows.h>

#include "framework/system/WinHandles.h"

class FolderClaim {
public:
    // Claims the current folder for this process. Not Held() when another process
    // holds it already (or the claim cannot be made: then nothing stops this one).
    static FolderClaim ClaimCurrentFolder();

    // Whether this process may run as the folder's launcher.
    bool Held() const noexcept { return m_held; }

private:
    FolderClaim(ScopedHandle mapping, bool held) noexcept : m_mapping(std::move(mapping)), m_held(held) {}

    ScopedHandle m_mapping;
    bool m_held;
};

// The process id of the launcher that holds the current folder; 0 when none does, and
// 0xFFFFFFFF (no process's id) for a claim made so recently that it carries none yet.
DWORD CurrentFolderHolder();
