// The floor of the download-and-apply pass: what the launcher's pass must do, with the
// same platform calls and nothing else (no window, no pump, no progress). Per listed file:
// one FindFirstFileA (the comparison finds it missing), the folders it needs, the archive
// fetched beside it with WinINet in reads of READ bytes and one WriteFile each, its first
// entry inflated with zlib into the file (BareInflate), the archive deleted.
//
//   bare_pass.exe HOST BASE MANIFEST READ     (run in the empty game folder)
//
// HOST "name:port"; BASE the server folder ("t/KVLClientPatch/LIVE1/"). One session and
// one connection for the whole pass, one request per file, the launcher's request flags.
// Prints: files=N bytes=B seconds=S
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <windows.h>
#include <wininet.h>

#include "BareClock.h"
#include "BareInflate.h"
#include "BareManifest.h"

namespace {
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_PRAGMA_NOCACHE;

struct Net {
    HINTERNET h;
    ~Net()
    {
        if (h)
            ::InternetCloseHandle(h);
    }
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bare_pass: %s\n", what.c_str());
    std::exit(1);
}

void MakeFoldersOf(const std::string& local, std::set<std::string>& made)
{
    for (std::size_t at = local.find('\\'); at != std::string::npos; at = local.find('\\', at + 1)) {
        const std::string folder = local.substr(0, at);
        if (made.insert(folder).second)
            ::CreateDirectoryA(folder.c_str(), nullptr);
    }
}

// The archive into `path`; its size.
unsigned long long Fetch(HINTERNET connection, const std::string& object, const std::string& path,
                         std::vector<char>& buffer)
{
    const char* types[] = {"*/*", nullptr};
    Net request{::HttpOpenRequestA(connection, nullptr, object.c_str(), "HTTP/1.1", nullptr, types, kRequestFlags, 0)};
    if (!request.h || !::HttpSendRequestA(request.h, nullptr, 0, nullptr, 0))
        Fail("request of " + object);
    DWORD status = 0, size = sizeof status;
    if (!::HttpQueryInfoA(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != HTTP_STATUS_OK)
        Fail("status of " + object);
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail("create " + path);
    unsigned long long total = 0;
    DWORD read = 0;
    while (::InternetReadFile(request.h, buffer.data(), static_cast<DWORD>(buffer.size()), &read) && read > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, buffer.data(), read, &written, nullptr) || written != read)
            Fail("write " + path);
        total += read;
    }
    ::CloseHandle(file);
    return total;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bare_pass HOST BASE MANIFEST READ\n");
        return 2;
    }
    std::string host = argv[1];
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    if (const auto colon = host.find(':'); colon != std::string::npos) {
        port = static_cast<INTERNET_PORT>(std::atoi(host.c_str() + colon + 1));
        host.resize(colon);
    }
    const std::string base = argv[2];
    const std::vector<BareItem> items = ReadManifest(argv[3]);
    std::vector<char> buffer(static_cast<std::size_t>(std::atoi(argv[4])));

    const double start = BareSeconds();
    Net session{::InternetOpenA("bare_pass", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    Net connection{::InternetConnectA(session.h, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0)};
    if (!connection.h)
        Fail("connect");
    std::set<std::string> made;
    unsigned long long bytes = 0;
    for (const BareItem& item : items) {
        WIN32_FIND_DATAA data;
        HANDLE search = ::FindFirstFileA(item.local.c_str(), &data);
        if (search != INVALID_HANDLE_VALUE)
            ::FindClose(search);
        MakeFoldersOf(item.local, made);
    }
    for (const BareItem& item : items) {
        const std::string archive = item.local + ".zip";
        bytes += Fetch(connection.h, base + item.object, archive, buffer);
        if (!BareInflate(archive.c_str(), item.local.c_str()))
            Fail("inflate " + archive);
        ::DeleteFileA(archive.c_str());
    }
    const double took = BareSeconds() - start;
    std::printf("files=%u bytes=%llu seconds=%.3f\n", static_cast<unsigned>(items.size()), bytes, took);
    return 0;
}
