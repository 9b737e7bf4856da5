// The unpacking step, file to file: the launcher's UnpackFirstEntry (its ZIP reader, the
// entry written beside the file, its times and attributes, the replace) against raw zlib
// inflate of the same entries in 16 KB pieces (BareInflate), alternating in one process.
//
//   unpack_bench.exe MANIFEST ROUNDS     (run in a folder that holds every "local.zip")
//
// Prints: files=N launcher_seconds=L bare_seconds=B   (the fastest round of each)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BareClock.h"
#include "BareInflate.h"
#include "BareManifest.h"
#include "launcher/patch/unpack/UnpackArchive.h"
#include "common/zip/CUnzipFile.h"

namespace {
// The size the update list gives for the file: its entry's own, read once, untimed.
std::uint32_t ListedSize(const std::string& archive)
{
    CUnzipFile zip(archive);
    zip.FirstEntry();
    ZipEntryInfo info;
    zip.GetEntryInfo(&info);
    return info.uncompressedSize;
}
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: unpack_bench MANIFEST ROUNDS\n");
        return 2;
    }
    const std::vector<BareItem> items = ReadManifest(argv[1]);
    const int rounds = std::max(1, std::atoi(argv[2]));
    std::vector<std::uint32_t> sizes;
    for (const BareItem& item : items)
        sizes.push_back(ListedSize(item.local + ".zip"));
    double launcher = 1e30, bare = 1e30;
    for (int round = 0; round < rounds; ++round) {
        double start = BareSeconds();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const BareItem& item = items[i];
            if (UnpackFirstEntry(item.local + ".zip", item.local, sizes[i]).result != UnpackResult::written) {
                std::fprintf(stderr, "unpack_bench: the launcher did not unpack %s\n", item.local.c_str());
                return 1;
            }
        }
        launcher = std::min(launcher, BareSeconds() - start);
        start = BareSeconds();
        for (const BareItem& item : items) {
            if (!BareInflate((item.local + ".zip").c_str(), item.local.c_str())) {
                std::fprintf(stderr, "unpack_bench: raw inflate failed on %s\n", item.local.c_str());
                return 1;
            }
        }
        bare = std::min(bare, BareSeconds() - start);
    }
    std::printf("files=%u launcher_seconds=%.3f bare_seconds=%.3f\n", static_cast<unsigned>(items.size()),
                launcher, bare);
    return 0;
}
