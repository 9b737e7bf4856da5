// The floor of File Check by content: every listed file opened once, read from its first
// byte to its last in pieces of PIECE bytes (1 MB unless given), and hashed with the
// launcher's SHA-256 (the processor's SHA instructions when it has them); nothing more:
// no window, no pump, no comparison of sizes and times, no manifest. With `platform` the
// hash is CNG's alone, the launcher's hash on a processor without the SHA instructions.
//
//   bare_hash.exe MANIFEST [PIECE [platform]]      (run in the game folder)
//
// Prints: files=N bytes=B seconds=S digest=X engine=E, X being the first byte of every
// digest added up, so that no hash can be left out unseen, E "processor" or "platform".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "BareClock.h"
#include "BareManifest.h"
#include "common/signed/Sha256.h"

namespace {
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bare_hash: %s failed (%lu)\n", what.c_str(), ::GetLastError());
    std::exit(1);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "platform") != 0)) {
        std::fprintf(stderr, "usage: bare_hash MANIFEST [PIECE [platform]]\n");
        return 2;
    }
    const std::vector<BareItem> items = ReadManifest(argv[1]);
    const DWORD piece = argc >= 3 ? static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)) : 1u << 20;
    Sha256::UsePlatformOnly(argc == 4);
    std::vector<unsigned char> buffer(piece);
    const double start = BareSeconds();
    unsigned long long bytes = 0;
    unsigned digestSum = 0;
    for (const BareItem& item : items) {
        HANDLE file = ::CreateFileA(item.local.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            Fail("open " + item.local);
        Sha256 hash;
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file, buffer.data(), piece, &got, nullptr))
                Fail("read " + item.local);
            if (got == 0)
                break;
            hash.Add(buffer.data(), got);
            bytes += got;
        }
        const auto digest = hash.Finish();
        if (!digest)
            Fail("SHA-256 of " + item.local);
        ::CloseHandle(file);
        digestSum += (*digest)[0];
    }
    const double took = BareSeconds() - start;
    std::printf("files=%u bytes=%llu seconds=%.3f digest=%u engine=%s\n", static_cast<unsigned>(items.size()), bytes,
                took, digestSum, Sha256::Chosen() == Sha256::Engine::processor ? "processor" : "platform");
    return 0;
}
