// The floor of the download-and-apply pass: what the launcher's pass must do, with the
// same platform calls and nothing else (no window, no pump, no progress). Per listed file:
// one FindFirstFileA (the comparison finds it missing), the folders it needs, the archive
// fetched beside it with WinINet in reads of READ bytes and one WriteFile each, its first
// entry inflated with zlib into the file (BareInflate), the archive deleted.
//
// With "safe", what the launcher does besides for a good file never to be lost and a
// silent server never to hold it: WinINet runs asynchronously with every wait bounded,
// and the entry is inflated beside the file and moved into its place.
//
//   bare_pass.exe HOST BASE MANIFEST READ [safe]     (run in the empty game folder)
//
// HOST "name:port"; BASE the server folder ("t/KVLClientPatch/LIVE1/"). One session and
// one connection for the whole pass, one request per file, the launcher's request flags.
// Prints: files=N bytes=B seconds=S waits=W (W: the asynchronous calls waited for)
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "BareClock.h"
#include "BareFetch.h"
#include "BareInflate.h"
#include "BareManifest.h"

namespace {
void MakeFoldersOf(const std::string& local, std::set<std::string>& made)
{
    for (std::size_t at = local.find('\\'); at != std::string::npos; at = local.find('\\', at + 1)) {
        const std::string folder = local.substr(0, at);
        if (made.insert(folder).second)
            ::CreateDirectoryA(folder.c_str(), nullptr);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    const bool safe = argc == 6 && std::string(argv[5]) == "safe";
    if (argc != 5 && !safe) {
        std::fprintf(stderr, "usage: bare_pass HOST BASE MANIFEST READ [safe]\n");
        return 2;
    }
    const std::string base = argv[2];
    const std::vector<BareItem> items = ReadManifest(argv[3]);
    std::vector<char> buffer(static_cast<std::size_t>(std::atoi(argv[4])));

    const double start = BareSeconds();
    BareConnection connection(argv[1], safe);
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
        bytes += connection.Fetch(base + item.object, archive, buffer);
        const std::string output = safe ? item.local + ".part" : item.local;
        if (!BareInflate(archive.c_str(), output.c_str()))
            BareFail("inflate " + archive);
        if (safe && !::MoveFileExA(output.c_str(), item.local.c_str(), MOVEFILE_REPLACE_EXISTING))
            BareFail("move " + output);
        ::DeleteFileA(archive.c_str());
    }
    const double took = BareSeconds() - start;
    std::printf("files=%u bytes=%llu seconds=%.3f waits=%lu\n", static_cast<unsigned>(items.size()), bytes, took,
                connection.Waits());
    return 0;
}
