#include "common/http/PendingRequest.h"

#include <cstdlib>
#include <new>

#include "common/http/DownloadHost.h"
#include "common/http/SignalWait.h"
#include "framework/system/AnsweringWait.h"

namespace {
// 30 s of complete silence: far beyond the pauses of a slow or busy line, short enough
// that a player facing a dead server learns it before giving up on the launcher.
constexpr DWORD kShippedStallTimeoutMs = 30000;
constexpr DWORD kShortestStallTimeoutMs = 100;
// How often a wait for the server asks the host whether to go on: a quarter of a display
// frame. How often the host then looks at its queue is the host's own pace.
constexpr DWORD kHostAskIntervalMs = 4;
}

DWORD StallTimeoutMs()
{
    static const DWORD timeout = [] {
        char text[16] = {};
        const DWORD length = ::GetEnvironmentVariableA("KVL_STALL_TIMEOUT_MS", text, sizeof text);
        if (length == 0 || length >= sizeof text)
            return kShippedStallTimeoutMs;
        const unsigned long asked = std::strtoul(text, nullptr, 10);
        if (asked < kShortestStallTimeoutMs || asked > kShippedStallTimeoutMs)
            return kShippedStallTimeoutMs;
        return static_cast<DWORD>(asked);
    }();
    return timeout;
}

PendingRequest* PendingRequest::Create()
{
    auto* request = new (std::nothrow) PendingRequest;
    if (!request)
        return nullptr;
    request->m_completed.Reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!request->m_completed) {
        delete request;
        return nullptr;
    }
    return request;
}

void CALLBACK PendingRequest::StatusCallback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD)
{
    // Only request handles carry a PendingRequest; the session and connection have none.
    if (context == 0)
        return;
    auto* request = reinterpret_cast<PendingRequest*>(context);
    switch (status) {
    case INTERNET_STATUS_REQUEST_COMPLETE: {
        const auto* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
        request->m_result = result ? static_cast<DWORD>(result->dwResult) : 0;
        request->m_error = result ? result->dwError : ERROR_INTERNET_INTERNAL_ERROR;
        ::SetEvent(request->m_completed.Get());
        break;
    }
    case INTERNET_STATUS_HANDLE_CLOSING:
        delete request;
        break;
    default:
        break;
    }
}

PendingRequest::Outcome PendingRequest::Await(DWORD timeoutMs, DownloadHost* host)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    const HANDLE completed = m_completed.Get();
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return Outcome::stalled;
        const DWORD left = static_cast<DWORD>(deadline - now);
        DWORD woke;
        if (host) {
            // Only the completion ends the wait early; the host is asked once an interval.
            // Woken by every message that arrived instead (the window system's own among
            // them), a request's wait would return again and again under Wine, each return
            // as dear as a look at the queue.
            const DWORD slice = left < kHostAskIntervalMs ? left : kHostAskIntervalMs;
            SignalWait* const shared = host->SharedWait();
            if (shared)
                woke = shared->WaitFor(completed, slice) == SignalWait::Woke::signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
            else
                woke = ::WaitForSingleObject(completed, slice);
            if (woke == WAIT_TIMEOUT) {
                if (!host->KeepGoing())
                    return Outcome::quitting;
                continue;
            }
        } else {
            // No host to dispatch for (the bootstrap): the window still answers what is
            // sent to it and repaints, but its input waits until the download has ended,
            // so that nothing runs inside the sequence.
            woke = ::MsgWaitForMultipleObjects(1, &completed, FALSE, left, QS_SENDMESSAGE | QS_PAINT);
            if (woke == WAIT_TIMEOUT)
                return Outcome::stalled;
            if (woke == WAIT_OBJECT_0 + 1) {
                AnswerWithoutInput();
                continue;
            }
        }
        if (woke != WAIT_OBJECT_0)
            return Outcome::failed;
        return m_result.load() ? Outcome::done : Outcome::failed;
    }
}

PendingRequest::Outcome PendingRequest::AwaitData(HINTERNET request, DWORD timeoutMs, DownloadHost* host)
{
    // A query that cannot answer at once completes as soon as the first byte is there (or
    // the body ended), so the wait measures silence only. Asked again, it answers from
    // what WinINet now holds. The count lives here, not on the stack: a query given up
    // on (a quit, a stall) still writes it when it completes.
    for (;;) {
        m_available = 0;
        if (::InternetQueryDataAvailable(request, &m_available, 0, 0))
            return Outcome::done;
        if (::GetLastError() != ERROR_IO_PENDING)
            return Outcome::failed;
        const Outcome waited = Await(timeoutMs, host);
        if (waited != Outcome::done)
            return waited;
    }
}

PendingRequest::Outcome PendingRequest::Read(HINTERNET request, DWORD timeoutMs, DownloadHost* host)
{
    m_record = {};
    m_record.dwStructSize = sizeof m_record;
    m_record.lpvBuffer = m_buffer;
    for (;;) {
        // First what is at hand, as much as the buffer takes, without waiting: on a fast
        // line that is nearly every read, one call each. The query of what has arrived
        // answers from WinINet's own small buffer, so reads sized by it take a few
        // kilobytes at a time however much the connection holds.
        m_record.dwBufferLength = kReadSize;
        if (::InternetReadFileExA(request, &m_record, IRF_NO_WAIT, reinterpret_cast<DWORD_PTR>(this))) {
            if (m_record.dwBufferLength > 0)
                return Outcome::done;
            break;
        }
        if (::GetLastError() != ERROR_IO_PENDING)
            return Outcome::failed;
        // Nothing was at hand: the call waits for the line, and its completion only says
        // that more has arrived or the body ended; it leaves nothing in the buffer, and
        // the count it leaves is not a read's. The next call takes what arrived.
        m_record.dwBufferLength = 0;
        const Outcome waited = Await(timeoutMs, host);
        if (waited != Outcome::done)
            return waited;
    }
    // Nothing at hand and no wait: the body has ended, or the platform does not wait in
    // this form. The query tells which, and waits for the first byte only.
    m_record.dwBufferLength = 0;
    const Outcome ready = AwaitData(request, timeoutMs, host);
    if (ready != Outcome::done || m_available == 0)
        return ready;
    // Exactly what is at hand: an asynchronous read waits until its whole buffer is
    // filled, and on a line slower than the buffer that outlasts any stall time-out.
    m_record.dwBufferLength = m_available < kReadSize ? m_available : kReadSize;
    if (::InternetReadFileExA(request, &m_record, IRF_ASYNC, reinterpret_cast<DWORD_PTR>(this)))
        return Outcome::done;
    if (::GetLastError() != ERROR_IO_PENDING)
        return Outcome::failed;
    return Await(timeoutMs, host);
}
