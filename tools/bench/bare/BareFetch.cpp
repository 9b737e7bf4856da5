/*
 * Downloads objects over one WinINet connection into files, with blocking or asynchronous calls.
 * In asynchronous mode a call that is still pending is finished by OnStatus, which stores the
 * result in m_pending and sets its event, while Settle waits for that event. One m_pending serves
 * the whole connection, so operations must run one after another. Failures end the process through
 * BareFail, so a Fetch that returns has succeeded.
 */
#include "BareFetch.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The launcher's request, cookies left out as it leaves them.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_PRAGMA_NOCACHE |
                                INTERNET_FLAG_NO_COOKIES;

// Closes the request handle when Fetch returns; the connection stays open for the next request.
struct Request {
    HINTERNET h;
    ~Request()
    {
        if (h)
            ::InternetCloseHandle(h);
    }
};
}  // namespace

void BareFail(const std::string& what)
{
    std::fprintf(stderr, "bare: %s\n", what.c_str());
    std::exit(1);
}

BareConnection::BareConnection(std::string host, bool async) : m_async(async)
{
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    if (const auto colon = host.find(':'); colon != std::string::npos) {
        // The port has to be read before resize cuts it off: "localhost:8080" becomes host
        // "localhost" and port 8080. Without a colon the port stays 80.
        port = static_cast<INTERNET_PORT>(std::atoi(host.c_str() + colon + 1));
        host.resize(colon);
    }
    m_session = ::InternetOpenA("bare", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, async ? INTERNET_FLAG_ASYNC : 0);
    if (async) {
        // Auto-reset, so each successful wait consumes its signal and the next operation starts
        // with the event unset. The callback is set before InternetConnectA because handles made
        // from the session inherit it.
        m_pending.done = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
        ::InternetSetStatusCallbackA(m_session, &BareConnection::OnStatus);
    }
    m_connection = ::InternetConnectA(m_session, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!m_connection)
        BareFail("connect to " + host);
}

BareConnection::~BareConnection()
{
    if (m_connection)
        ::InternetCloseHandle(m_connection);
    if (m_session)
        ::InternetCloseHandle(m_session);
    // Closed after the handles, since OnStatus signals this event.
    if (m_pending.done)
        ::CloseHandle(m_pending.done);
}

void CALLBACK BareConnection::OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD)
{
    // Other progress notices arrive here too; only a completion may wake Settle.
    if (context == 0 || status != INTERNET_STATUS_REQUEST_COMPLETE)
        return;
    auto* pending = reinterpret_cast<Pending*>(context);
    // The result is stored before the event is set, because Settle reads it as soon as it wakes.
    pending->result = static_cast<const INTERNET_ASYNC_RESULT*>(info)->dwResult;
    ::SetEvent(pending->done);
}

// Turns a call's immediate return into its final outcome. GetLastError must still be the one from
// that call, so nothing may come between the call and Settle.
bool BareConnection::Settle(BOOL started)
{
    if (started)
        return true;
    if (!m_async || ::GetLastError() != ERROR_IO_PENDING)
        return false;
    // Counts only the calls that went pending, not those that finished at once.
    ++m_waits;
    return ::WaitForSingleObject(m_pending.done, 30000) == WAIT_OBJECT_0 && m_pending.result != 0;
}

unsigned long long BareConnection::Fetch(const std::string& object, const std::string& path, std::vector<char>& buffer)
{
    const char* types[] = {"*/*", nullptr};
    const auto context = m_async ? reinterpret_cast<DWORD_PTR>(&m_pending) : 0;
    Request request{::HttpOpenRequestA(m_connection, nullptr, object.c_str(), "HTTP/1.1", nullptr, types,
                                       kRequestFlags, context)};
    if (!request.h || !Settle(::HttpSendRequestA(request.h, nullptr, 0, nullptr, 0)))
        BareFail("request of " + object);
    DWORD status = 0, size = sizeof status;
    if (!::HttpQueryInfoA(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != HTTP_STATUS_OK)
        BareFail("status of " + object);
    // Created only after status 200, so a refused request leaves an earlier file at this path
    // untouched.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        BareFail("create " + path);
    unsigned long long total = 0;
    for (;;) {
        DWORD read = 0;
        if (m_async) {
            INTERNET_BUFFERSA record{};
            record.dwStructSize = sizeof record;
            record.lpvBuffer = buffer.data();
            record.dwBufferLength = static_cast<DWORD>(buffer.size());
            // A pending read still writes to record and buffer, so both must outlive the wait;
            // dwBufferLength goes in as the capacity and comes back as the bytes read.
            if (!Settle(::InternetReadFileExA(request.h, &record, IRF_ASYNC, context)))
                BareFail("read of " + object);
            read = record.dwBufferLength;
        } else if (!::InternetReadFile(request.h, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
            BareFail("read of " + object);
        }
        // A successful read of zero bytes marks the end of the body, so buffer must not be empty
        // on entry.
        if (read == 0)
            break;
        DWORD written = 0;
        if (!::WriteFile(file, buffer.data(), read, &written, nullptr) || written != read)
            BareFail("write " + path);
        total += read;
    }
    ::CloseHandle(file);
    return total;
}
