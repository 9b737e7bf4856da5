// How a download that shares its thread with other downloads waits for its request's
// completion signal: it steps aside, the others go on meanwhile, and it comes back once
// the signal came or the while it asked for has passed. Windows only.
#pragma once

#include <windows.h>

class SignalWait {
public:
    enum class Woke { signalled, elapsed };
    // `signal` is an auto-reset event: `signalled` means the wait took its signal.
    virtual Woke WaitFor(HANDLE signal, DWORD ms) = 0;

protected:
    ~SignalWait() = default;
};
