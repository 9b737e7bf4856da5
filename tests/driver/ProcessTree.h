// The program under test and every process it starts in turn (the bootstrap starting
// the launcher, the launcher starting the game). They all live in one job object: the
// job reports each new process and each end, and it is made to kill its members when
// its last handle closes, so the whole tree ends with the driver even when the driver
// itself is killed.
#pragma once

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/system/WinHandles.h"

struct ProcessState {
    DWORD pid = 0;
    DWORD parentPid = 0;
    std::wstring name;               // file name of the program, empty when not known
    bool alive = false;
    std::optional<DWORD> exitCode;   // known once ended, if the process could be opened
};

// Every process of the Wine session (or Windows desktop), as running (no exit codes).
std::vector<ProcessState> SessionProcesses();

class ProcessTree {
public:
    // Throws DriverError when the job cannot be made.
    ProcessTree();
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    // CreateProcessW with exactly these strings (an empty application name or folder is
    // passed as none). The new process is the main one from then on. Its standard
    // handles are not the driver's, so a console program cannot write into the answers.
    // Returns its pid; throws DriverError when the start fails.
    DWORD Start(const std::wstring& folder, const std::wstring& application, const std::wstring& commandLine);

    // Takes in the job's news: processes started and ended since the last call.
    void Poll();

    bool IsMember(DWORD pid) const;        // a member that is still running, as last polled
    DWORD MainPid() const;                  // 0 before the first start
    // These take in the job's news first: a process started a moment ago is a member,
    // however long ago the box watcher last polled.
    std::optional<ProcessState> Find(DWORD pid);
    std::vector<ProcessState> List();       // in the order they started
    bool AllEnded();

    // Ends one member, or every member, with exit code 1. Returns false for an unknown pid;
    // throws DriverError when the member cannot be ended.
    bool Kill(DWORD pid);
    void KillAll();

private:
    struct Member {
        DWORD pid;
        DWORD parentPid;
        std::wstring name;
        ScopedHandle process;   // invalid when the process had ended before it was opened
        bool endReported;       // the job said it ended
    };

    void AddMember(DWORD pid, DWORD parentPid, std::wstring name, ScopedHandle process);
    ProcessState StateOf(const Member& member) const;
    const Member* FindMember(DWORD pid) const;

    mutable std::mutex m_lock;
    ScopedHandle m_job;
    ScopedHandle m_port;
    std::vector<Member> m_members;
    DWORD m_mainPid = 0;
};
