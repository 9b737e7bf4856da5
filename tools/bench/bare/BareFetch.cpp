#include "BareFetch.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_PRAGMA_NOCACHE;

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

BareConnection::BareConnection(std::string host)
{
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    if (const auto colon = host.find(':'); colon != std::string::npos) {
        port = static_cast<INTERNET_PORT>(std::atoi(host.c_str() + colon + 1));
        host.resize(colon);
    }
    m_session = ::InternetOpenA("bare", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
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
}

unsigned long long BareConnection::Fetch(const std::string& object, const std::string& path, std::vector<char>& buffer)
{
    const char* types[] = {"*/*", nullptr};
    Request request{::HttpOpenRequestA(m_connection, nullptr, object.c_str(), "HTTP/1.1", nullptr, types,
                                       kRequestFlags, 0)};
    if (!request.h || !::HttpSendRequestA(request.h, nullptr, 0, nullptr, 0))
        BareFail("request of " + object);
    DWORD status = 0, size = sizeof status;
    if (!::HttpQueryInfoA(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != HTTP_STATUS_OK)
        BareFail("status of " + object);
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        BareFail("create " + path);
    unsigned long long total = 0;
    DWORD read = 0;
    while (::InternetReadFile(request.h, buffer.data(), static_cast<DWORD>(buffer.size()), &read) && read > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, buffer.data(), read, &written, nullptr) || written != read)
            BareFail("write " + path);
        total += read;
    }
    ::CloseHandle(file);
    return total;
}
