#include "common/http/CHTTPDown.h"

#include <cstdio>
#include <cstring>

#include <utility>

#include "common/http/DownloadHost.h"
#include "common/http/HttpAddress.h"
#include "common/http/StagedFile.h"
#include "framework/AppName.h"

namespace {
constexpr DWORD kReadSize = 1024;

// Every request goes to the server, asks proxies not to answer from their caches and
// leaves nothing in the local Internet cache: the patch files change under the same names.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_PRAGMA_NOCACHE;

// Reads a response header, which WinINet hands over as text, as a decimal number.
bool QueryDecimal(HINTERNET request, DWORD info, int& value)
{
    char text[32] = {};
    DWORD size = sizeof text;
    DWORD index = 0;
    if (!::HttpQueryInfoA(request, info, text, &size, &index))
        return false;
    return std::sscanf(text, "%d", &value) == 1;
}
}

struct CHTTPDown::CloseOnExit {
    CHTTPDown& down;
    ~CloseOnExit()
    {
        down.m_hRequest.Reset();
        down.m_hConnect.Reset();
        down.m_hInternet.Reset();
    }
};

void CHTTPDown::Listener::OnRead(std::uint64_t received) const
{
    // The host counts a file's bytes in 32 bits, as the update list does.
    if (host && showProgress)
        host->OnBytesArrived(static_cast<std::uint32_t>(received), expectedSize);
}

bool CHTTPDown::Listener::KeepGoing() const { return !host || host->KeepGoing(); }

CHTTPDown::CHTTPDown(DownloadReport report) noexcept : CHTTPDown(nullptr, std::move(report)) {}

CHTTPDown::CHTTPDown(DownloadHost& host, DownloadReport report) noexcept
    : CHTTPDown(&host, std::move(report))
{
}

CHTTPDown::CHTTPDown(DownloadHost* host, DownloadReport report) noexcept
    : m_szAddress(), m_szHost(), m_szObject(), m_nPort(kDefaultHttpPort),
      m_nService(INTERNET_SERVICE_HTTP), m_pHost(host), m_report(std::move(report))
{
}

CHTTPDown::~CHTTPDown() = default;

int CHTTPDown::DownloadFile(const std::string& address, const std::string& localPath,
                            std::uint32_t expectedSize, bool showProgress)
{
    return Download(address, localPath, Listener{m_pHost, expectedSize, showProgress});
}

int CHTTPDown::DownloadFile(const std::string& address, const std::string& localPath)
{
    return Download(address, localPath, Listener{nullptr, 0, false});
}

void CHTTPDown::Report(const std::string& message) const
{
    if (m_report)
        m_report(message);
}

void CHTTPDown::DrainBody(const Listener& listener)
{
    // Reads and discards the rest of a response that asks for credentials.
    char buffer[kReadSize];
    DWORD read = 0;
    while (::InternetReadFile(m_hRequest.Get(), buffer, kReadSize, &read) && read > 0) {
        if (!listener.KeepGoing())
            return;
    }
}

bool CHTTPDown::ConnectAndSend()
{
    m_hInternet.Reset(::InternetOpenA(AfxGetAppName().c_str(), INTERNET_OPEN_TYPE_PRECONFIG,
                                      nullptr, nullptr, 0));
    if (!m_hInternet) {
        Report("NotInternetOpen");
        return false;
    }
    // No status callback is registered, so the context is never read back.
    const auto context = reinterpret_cast<DWORD_PTR>(this);
    m_hConnect.Reset(::InternetConnectA(m_hInternet.Get(), m_szHost, m_nPort, nullptr, nullptr,
                                        m_nService, 0, context));
    if (!m_hConnect) {
        Report("NotInternetConnect");
        return false;
    }
    const char* acceptTypes[] = {"*/*", nullptr};
    m_hRequest.Reset(::HttpOpenRequestA(m_hConnect.Get(), nullptr, m_szObject, "HTTP/1.1",
                                        nullptr, acceptTypes, kRequestFlags, context));
    if (!m_hRequest) {
        Report("NotOpenRequest");
        return false;
    }
    return ::HttpSendRequestA(m_hRequest.Get(), nullptr, 0, nullptr, 0) != FALSE;
}

CHTTPDown::BodyEnd CHTTPDown::ReadBody(StagedFile& file, const Listener& listener,
                                       std::uint64_t& received)
{
    char buffer[kReadSize];
    INTERNET_BUFFERSA record = {};
    record.dwStructSize = sizeof record;
    record.lpvBuffer = buffer;
    for (;;) {
        record.dwBufferLength = kReadSize;
        if (!::InternetReadFileExA(m_hRequest.Get(), &record, IRF_NO_WAIT, 0))
            return BodyEnd::failed;
        const DWORD read = record.dwBufferLength;
        if (read > 0 && !file.Write(buffer, read))
            return BodyEnd::failed;
        received += read;
        listener.OnRead(received);
        if (!listener.KeepGoing())
            return BodyEnd::quitting;
        if (read == 0) {
            // IRF_NO_WAIT may answer 0 bytes while more of the body is on its way. On a
            // synchronous handle InternetQueryDataAvailable waits for either, so it tells
            // the end of the body from a pause.
            DWORD available = 0;
            if (!::InternetQueryDataAvailable(m_hRequest.Get(), &available, 0, 0))
                return BodyEnd::failed;
            if (available == 0)
                return BodyEnd::complete;
        }
    }
}

int CHTTPDown::Download(const std::string& address, const std::string& localPath,
                        const Listener& listener)
{
    std::memset(m_szHost, 0, sizeof m_szHost);
    std::memset(m_szObject, 0, sizeof m_szObject);
    std::memset(m_szAddress, 0, sizeof m_szAddress);
    m_nPort = kDefaultHttpPort;
    m_nService = INTERNET_SERVICE_HTTP;

    if (!CopyBounded(m_szAddress, address))
        return 0;
    const auto parts = SplitServerAddress(m_szAddress);
    if (!parts || !CopyBounded(m_szHost, parts->host) || !CopyBounded(m_szObject, parts->object))
        return 0;
    m_nPort = parts->port;

    // Declared before the staged file, so the local file is closed before the handles.
    const CloseOnExit closeHandles{*this};
    if (!ConnectAndSend())
        return 0;

    int announced = 0;
    const bool lengthAnnounced =
        QueryDecimal(m_hRequest.Get(), HTTP_QUERY_CONTENT_LENGTH, announced);
    int status = 0;
    const bool statusKnown = QueryDecimal(m_hRequest.Get(), HTTP_QUERY_STATUS_CODE, status);
    const bool success =
        statusKnown && (status == HTTP_STATUS_OK || status == HTTP_STATUS_PARTIAL_CONTENT);
    // An empty body leaves nothing to store; only a successful response may report it as
    // stored, or an empty "404" would pass for the file.
    if (lengthAnnounced && announced == 0)
        return success ? 1 : 0;

    StagedFile file(localPath);
    if (!file.Create()) {
        Report("CreateFile[" + localPath + "] Fail!");
        return 0;
    }

    if (status == HTTP_STATUS_DENIED || status == HTTP_STATUS_PROXY_AUTH_REQ) {
        // No credentials are ever sent: empty the response, then give up.
        DrainBody(listener);
        return 0;
    }
    if (!success)
        return 0;

    std::uint64_t received = 0;
    switch (ReadBody(file, listener, received)) {
    case BodyEnd::quitting:
        return 1;
    case BodyEnd::failed:
        return 0;
    case BodyEnd::complete:
        break;
    }
    // WinINet ends a body cut short by a closed connection like a complete one; only the
    // count tells them apart. A negative length never matches.
    if (lengthAnnounced && (announced < 0 || received != static_cast<std::uint64_t>(announced)))
        return 0;
    return file.Commit() ? 1 : 0;
}
