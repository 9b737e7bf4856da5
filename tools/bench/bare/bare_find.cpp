// The floor of the full comparison: the update list fetched with WinINet in 1024-byte
// reads (when HOST and LIST are given), then one FindFirstFileA (and its FindClose) per
// listed path, as the launcher's comparison needs to learn a file's size and time, and
// one search for "*.zip" in each listed folder when the list first reaches it, as the
// launcher's sweep of the archives that earlier launchers left needs; nothing more.
//
//   bare_find.exe MANIFEST [HOST LIST]      (run in the game folder)
//
// Prints: files=N found=F seconds=S
#include <cstdio>
#include <string>
#include <unordered_set>

#include <windows.h>

#include "BareClock.h"
#include "BareFetch.h"
#include "BareManifest.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: bare_find MANIFEST [HOST LIST]\n");
        return 2;
    }
    const std::vector<BareItem> items = ReadManifest(argv[1]);
    const double start = BareSeconds();
    if (argc == 4) {
        std::vector<char> buffer(1024);
        BareConnection(argv[2]).Fetch(argv[3], "bare_list.dat", buffer);
    }
    unsigned found = 0;
    std::unordered_set<std::string> folders;
    for (const BareItem& item : items) {
        WIN32_FIND_DATAA data;
        const std::string folder = item.local.substr(0, item.local.find_last_of('\\') + 1);
        if (folders.insert(folder).second) {
            HANDLE archives = ::FindFirstFileA((folder + "*.zip").c_str(), &data);
            if (archives != INVALID_HANDLE_VALUE) {
                while (::FindNextFileA(archives, &data)) {
                }
                ::FindClose(archives);
            }
        }
        HANDLE search = ::FindFirstFileA(item.local.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        ::FindClose(search);
        ++found;
    }
    const double took = BareSeconds() - start;
    std::printf("files=%u found=%u seconds=%.3f\n", static_cast<unsigned>(items.size()), found, took);
    return found == items.size() ? 0 : 1;
}
