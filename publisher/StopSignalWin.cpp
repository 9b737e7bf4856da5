#include "publisher/StopSignal.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> g_stop{false};

// Runs on a thread of its own. The first Ctrl-C is noted; a second one, or the console
// closing, goes on to the default handling, which ends the process.
BOOL WINAPI NoteStop(DWORD event)
{
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && !g_stop.exchange(true))
        return TRUE;
    return FALSE;
}

}  // namespace

void CatchStopRequests() { ::SetConsoleCtrlHandler(NoteStop, TRUE); }

bool StopRequested() { return g_stop.load(); }
