// One request of the downloader in WinINet's asynchronous mode: the completion signal
// that WinINet's own threads raise, the read buffer they fill, and the bounded wait for
// them that keeps the caller's window answering.
//
// WinINet's blocking mode waits inside the call for as long as a silent server keeps the
// connection open, with the window frozen meanwhile. In asynchronous mode every call
// returns at once, and the wait is ours: bounded by a stall time-out, and, in the
// launcher, dispatching the window's messages while it waits.
#pragma once

#include <atomic>
#include <cstdint>

#include <windows.h>
#include <wininet.h>

#include "framework/system/WinHandles.h"

class DownloadHost;

class PendingRequest {
public:
    // The most one read takes. A read takes what has arrived, up to this, and never
    // waits for more once a byte is there: a slow line moves the bars and keeps its
    // download alive with every byte, and a fast one costs one call per 64 KB.
    static constexpr DWORD kReadSize = 64 * 1024;

    // Made on the heap for one request handle and given to it as its context. It frees
    // itself when WinINet reports that handle closing, since until then one of WinINet's
    // threads may still complete an operation into it.
    static PendingRequest* Create();
    // Frees one that was never given to a request handle.
    void Discard() noexcept { delete this; }

    // The status callback of the session: every handle below it reports here.
    static void CALLBACK StatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info,
                                        DWORD infoLength);

    enum class Outcome { done, failed, stalled, quitting };

    // Waits for the operation just started (its call failed with ERROR_IO_PENDING) to
    // complete. `host` (may be null) is asked meanwhile whether to go on (its window's
    // messages are dispatched so); a false KeepGoing() ends the wait with `quitting`.
    // Without a host, what is sent to the thread's windows is answered and they repaint,
    // but their input waits. `stalled` when nothing completed within `timeoutMs`.
    Outcome Await(DWORD timeoutMs, DownloadHost* host);

    // Reads what has arrived of the body, at most kReadSize bytes, into Data(): `done`
    // with Received() bytes (0 at the end of the body), or why not. It waits only while
    // nothing at all has arrived, and `stalled` means `timeoutMs` of complete silence.
    Outcome Read(HINTERNET request, DWORD timeoutMs, DownloadHost* host);
    const char* Data() const noexcept { return m_buffer; }
    DWORD Received() const noexcept { return m_record.dwBufferLength; }

private:
    PendingRequest() = default;
    ~PendingRequest() = default;
    // Waits until some of the body has arrived or it has ended; `done` with the count of
    // bytes at hand in m_available (0: the end).
    Outcome AwaitData(HINTERNET request, DWORD timeoutMs, DownloadHost* host);

    ScopedHandle m_completed;
    std::atomic<DWORD> m_result{0};
    std::atomic<DWORD> m_error{0};
    INTERNET_BUFFERSA m_record = {};
    DWORD m_available = 0;
    char m_buffer[kReadSize];
};

// How long the downloader waits for a silent server before it gives the download up.
// The shipped value, unless the environment variable KVL_STALL_TIMEOUT_MS asks for a
// shorter one (the tests' knob; it can never lengthen the wait).
DWORD StallTimeoutMs();
