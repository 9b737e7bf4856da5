#include "common/http/CHTTPDown.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "common/http/DownloadHost.h"
#include "common/http/HttpAddress.h"
#include "common/http/PendingRequest.h"
#include "common/http/RequestLog.h"
#include "framework/system/FileReplace.h"
#include "framework/system/StagedFile.h"
#include "framework/system/AppName.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {
// No request leaves anything in the local Internet cache, nor carries or keeps cookies: a
// patch server has no use for them, and the look-up of the stored ones, for every folder
// of the object's path, cost under Wine two to three times what the rest of a request costs.
constexpr DWORD kEveryRequest = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_COOKIES;
// A file that changes under the same name must come from the server: the request asks
// proxies not to answer from their caches. An object named by its content's hash may come
// from any cache, which is what lets caches carry a patch day.
constexpr DWORD kToTheServer = INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE;

DWORD RequestFlags(CHTTPDown::Caches caches)
{
    return caches == CHTTPDown::Caches::allowed ? kEveryRequest : kEveryRequest | kToTheServer;
}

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

void CHTTPDown::CloseSession() noexcept
{
    m_hConnect.Reset();
    m_hInternet.Reset();
}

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

CHTTPDown::Result CHTTPDown::Fetch(const std::string& address, const std::string& localPath,
                                   std::uint32_t expectedSize, bool showProgress, Target target, Caches caches)
{
    m_caches = caches;
    const RequestTimer timer;
    const Result result = Download(address, localPath, Listener{m_pHost, expectedSize, showProgress}, target);
    LogRequest(address, m_exchange.status, m_exchange.bytes, timer, result);
    return result;
}

CHTTPDown::Result CHTTPDown::Fetch(const std::string& address, const std::string& localPath, Caches caches)
{
    m_caches = caches;
    const RequestTimer timer;
    const Result result = Download(address, localPath, Listener{nullptr, 0, false}, Target::replaced);
    LogRequest(address, m_exchange.status, m_exchange.bytes, timer, result);
    return result;
}

CHTTPDown::Result CHTTPDown::Fetch(const std::string& address, const std::string& localPath,
                                   std::uint32_t expectedSize, bool showProgress, ResumeJournal& journal,
                                   Caches caches)
{
    m_caches = caches;
    const RequestTimer timer;
    const Result result = DownloadResumable(address, localPath, Listener{m_pHost, expectedSize, showProgress}, journal);
    LogRequest(address, m_exchange.status, m_exchange.bytes, timer, result);
    return result;
}

namespace {
int AsStoredFlag(CHTTPDown::Result result) { return result == CHTTPDown::Result::failed ? 0 : 1; }
}

int CHTTPDown::DownloadFile(const std::string& address, const std::string& localPath,
                            std::uint32_t expectedSize, bool showProgress, Target target)
{
    // Only the fixed addresses are asked for in this form.
    return AsStoredFlag(Fetch(address, localPath, expectedSize, showProgress, target));
}

int CHTTPDown::DownloadFile(const std::string& address, const std::string& localPath)
{
    return AsStoredFlag(Fetch(address, localPath));
}

void CHTTPDown::Report(const std::string& message) const
{
    if (m_report)
        m_report(message);
}

bool CHTTPDown::OpenSession()
{
    if (m_hInternet)
        return true;
    // Asynchronous: every call returns at once and the waits are ours, bounded and, in
    // the launcher, pumping messages. Blocking WinINet waits as long as a silent server
    // keeps the connection open.
    m_hInternet.Reset(::InternetOpenA(AfxGetAppName().c_str(), INTERNET_OPEN_TYPE_PRECONFIG,
                                      nullptr, nullptr, INTERNET_FLAG_ASYNC));
    if (!m_hInternet) {
        Report("NotInternetOpen");
        return false;
    }
    // WinINet's own time-outs as well, for whatever it waits for inside a call (the name
    // look-up, the connection): the same bound as our waits.
    DWORD timeout = StallTimeoutMs();
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionA(m_hInternet.Get(), option, &timeout, sizeof timeout);
    ::InternetSetStatusCallbackA(m_hInternet.Get(), &PendingRequest::StatusCallback);
    return true;
}

bool CHTTPDown::Connect()
{
    if (m_hConnect && m_nConnectedPort == m_nPort && m_strConnectedHost == m_szHost)
        return true;
    // The connection carries no context: only the request's reports are looked at.
    m_hConnect.Reset(::InternetConnectA(m_hInternet.Get(), m_szHost, m_nPort, nullptr, nullptr,
                                        m_nService, 0, 0));
    if (!m_hConnect) {
        Report("NotInternetConnect");
        return false;
    }
    m_strConnectedHost = m_szHost;
    m_nConnectedPort = m_nPort;
    return true;
}

CHTTPDown::Sent CHTTPDown::ConnectAndSend(PendingRequest*& pending, const Listener& listener,
                                          const std::string& headers)
{
    if (!OpenSession() || !Connect())
        return Sent::failed;
    PendingRequest* request = PendingRequest::Create();
    if (!request)
        return Sent::failed;
    const char* acceptTypes[] = {"*/*", nullptr};
    m_hRequest.Reset(::HttpOpenRequestA(m_hConnect.Get(), nullptr, m_szObject, "HTTP/1.1",
                                        nullptr, acceptTypes, RequestFlags(m_caches),
                                        reinterpret_cast<DWORD_PTR>(request)));
    if (!m_hRequest) {
        request->Discard();
        Report("NotOpenRequest");
        return Sent::failed;
    }
    // From here the request handle owns it: it goes when the handle has closed.
    pending = request;
    if (!headers.empty() &&
        !::HttpAddRequestHeadersA(m_hRequest.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                  HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE))
        return Sent::failed;
    if (::HttpSendRequestA(m_hRequest.Get(), nullptr, 0, nullptr, 0))
        return Sent::sent;
    if (::GetLastError() != ERROR_IO_PENDING)
        return Sent::failed;
    switch (pending->Await(StallTimeoutMs(), listener.host)) {
    case PendingRequest::Outcome::done:
        return Sent::sent;
    case PendingRequest::Outcome::quitting:
        return Sent::quitting;
    case PendingRequest::Outcome::failed:
    case PendingRequest::Outcome::stalled:
        break;
    }
    return Sent::failed;
}

CHTTPDown::BodyEnd CHTTPDown::ReadBody(PendingRequest& pending, StagedFile* file, const Listener& listener,
                                       std::uint64_t& received)
{
    for (;;) {
        switch (pending.Read(m_hRequest.Get(), StallTimeoutMs(), listener.host)) {
        case PendingRequest::Outcome::done:
            break;
        case PendingRequest::Outcome::quitting:
            return BodyEnd::quitting;
        case PendingRequest::Outcome::failed:
        case PendingRequest::Outcome::stalled:
            return BodyEnd::failed;
        }
        const DWORD read = pending.Received();
        if (read > 0 && file && !file->Write(pending.Data(), read))
            return BodyEnd::failed;
        received += read;
        if (file)
            listener.OnRead(received);
        if (!listener.KeepGoing())
            return BodyEnd::quitting;
        if (read == 0)
            return BodyEnd::complete;
    }
}

bool CHTTPDown::SetAddress(const std::string& address)
{
    m_exchange = Exchange{};
    std::memset(m_szHost, 0, sizeof m_szHost);
    std::memset(m_szObject, 0, sizeof m_szObject);
    std::memset(m_szAddress, 0, sizeof m_szAddress);
    m_nPort = kDefaultHttpPort;
    m_nService = INTERNET_SERVICE_HTTP;

    if (!CopyBounded(m_szAddress, address))
        return false;
    const auto parts = SplitServerAddress(m_szAddress);
    if (!parts || !CopyBounded(m_szHost, parts->host) || !CopyBounded(m_szObject, parts->object))
        return false;
    m_nPort = parts->port;
    return true;
}

CHTTPDown::Result CHTTPDown::Download(const std::string& address, const std::string& localPath,
                                      const Listener& listener, Target target)
{
    if (!SetAddress(address))
        return Result::failed;

    // Declared before the staged file, so the local file is closed before the handles.
    CloseOnExit closeHandles{*this};
    PendingRequest* pending = nullptr;
    switch (ConnectAndSend(pending, listener)) {
    case Sent::failed:
        return Result::failed;
    case Sent::quitting:
        return Result::quitting;
    case Sent::sent:
        break;
    }
    // The server answered: the session is good for the next download, whatever the
    // answer, unless its body does not arrive.
    closeHandles.keepSession = true;

    int announced = 0;
    const bool lengthAnnounced =
        QueryDecimal(m_hRequest.Get(), HTTP_QUERY_CONTENT_LENGTH, announced);
    int status = 0;
    const bool statusKnown = QueryDecimal(m_hRequest.Get(), HTTP_QUERY_STATUS_CODE, status);
    m_exchange.status = status;
    const bool success =
        statusKnown && (status == HTTP_STATUS_OK || status == HTTP_STATUS_PARTIAL_CONTENT);
    // An empty body leaves nothing to store; only a successful response may report it as
    // stored, or an empty "404" would pass for the file.
    if (lengthAnnounced && announced == 0) {
        // Nothing is stored; a working file an earlier run left must not pass for it.
        if (target == Target::working)
            DeleteFileAnyway(localPath);
        return success ? Result::empty : Result::failed;
    }

    StagedFile file(localPath, target == Target::working ? "" : PatchInfo::kPartEnding);
    if (!file.Create()) {
        Report("CreateFile[" + localPath + "] Fail!");
        return Result::failed;
    }

    if (status == HTTP_STATUS_DENIED || status == HTTP_STATUS_PROXY_AUTH_REQ) {
        // No credentials are ever sent: empty the response, then give up.
        std::uint64_t drained = 0;
        const BodyEnd drainEnd = ReadBody(*pending, nullptr, listener, drained);
        closeHandles.keepSession = drainEnd == BodyEnd::complete;
        return drainEnd == BodyEnd::quitting ? Result::quitting : Result::failed;
    }
    if (!success)
        return Result::failed;
    // Without a length, the end of the body cannot be told from a cut connection: WinINet
    // ends a chunked body cut before its last chunk like a whole one, too. Half an update
    // list must never pass for the list, so such a body is not taken.
    if (!lengthAnnounced)
        return Result::failed;

    std::uint64_t received = 0;
    const BodyEnd end = ReadBody(*pending, &file, listener, received);
    m_exchange.bytes = received;
    closeHandles.keepSession = end == BodyEnd::complete;
    switch (end) {
    case BodyEnd::quitting:
        return Result::quitting;
    case BodyEnd::failed:
        return Result::failed;
    case BodyEnd::complete:
        break;
    }
    // WinINet ends a body cut short by a closed connection like a complete one; only the
    // count tells them apart. A negative length never matches.
    if (lengthAnnounced && (announced < 0 || received != static_cast<std::uint64_t>(announced)))
        return Result::failed;
    return file.Commit() ? Result::stored : Result::failed;
}
