// The floor of the full comparison: the update list fetched with WinINet in reads of up
// to 64 KB, the launcher's own read size (when HOST and LIST are given), then one
// FindFirstFileA (and its FindClose) per listed path, as the launcher's comparison needs
// to learn a file's size and time, and one search for "*.zip" in each listed folder when
// the list first reaches it, as the launcher's sweep of the archives that earlier
// launchers left needs; nothing more. With "attributes", one GetFileAttributesExA per
// path instead of the search, the call the launcher's comparison makes; with "nosweep",
// no search of the folders.
//
//   bare_find.exe MANIFEST [HOST LIST] [attributes] [nosweep]     (run in the game folder)
//
// Prints: files=N found=F seconds=S
#include <cstdio>
#include <string>
#include <unordered_set>

#include <windows.h>

#include "BareClock.h"
#include "BareFetch.h"
#include "BareManifest.h"

namespace {
// The largest read the launcher's downloader asks for.
constexpr std::size_t kListRead = 64 * 1024;
}

int main(int argc, char** argv)
{
    bool attributes = false;
    bool sweep = true;
    int given = argc;
    for (; given > 2; --given) {
        const std::string flag = argv[given - 1];
        if (flag == "attributes")
            attributes = true;
        else if (flag == "nosweep")
            sweep = false;
        else
            break;
    }
    if (given != 2 && given != 4) {
        std::fprintf(stderr, "usage: bare_find MANIFEST [HOST LIST] [attributes] [nosweep]\n");
        return 2;
    }
    const std::vector<BareItem> items = ReadManifest(argv[1]);
    const double start = BareSeconds();
    if (given == 4) {
        std::vector<char> buffer(kListRead);
        BareConnection(argv[2]).Fetch(argv[3], "bare_list.dat", buffer);
    }
    unsigned found = 0;
    std::unordered_set<std::string> folders;
    for (const BareItem& item : items) {
        WIN32_FIND_DATAA data;
        if (sweep) {
            const std::string folder = item.local.substr(0, item.local.find_last_of('\\') + 1);
            if (folders.insert(folder).second) {
                HANDLE archives = ::FindFirstFileA((folder + "*.zip").c_str(), &data);
                if (archives != INVALID_HANDLE_VALUE) {
                    while (::FindNextFileA(archives, &data)) {
                    }
                    ::FindClose(archives);
                }
            }
        }
        if (attributes) {
            WIN32_FILE_ATTRIBUTE_DATA facts;
            if (::GetFileAttributesExA(item.local.c_str(), GetFileExInfoStandard, &facts))
                ++found;
            continue;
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
