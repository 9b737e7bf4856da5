// The floor of the full comparison: one FindFirstFileA (and its FindClose) per listed
// path, as the launcher's comparison needs to learn a file's size and time, nothing more.
//
//   bare_find.exe MANIFEST        (run in the game folder)
//
// Prints: files=N found=F seconds=S
#include <cstdio>

#include <windows.h>

#include "BareClock.h"
#include "BareManifest.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_find MANIFEST\n");
        return 2;
    }
    const std::vector<BareItem> items = ReadManifest(argv[1]);
    const double start = BareSeconds();
    unsigned found = 0;
    for (const BareItem& item : items) {
        WIN32_FIND_DATAA data;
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
