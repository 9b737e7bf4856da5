// The floor of File Check by content: every listed file opened once, read from its first
// byte to its last in pieces of PIECE bytes (1 MB unless given), and hashed with the
// platform's SHA-256 (CNG); nothing more: no window, no pump, no comparison of sizes and
// times, no manifest.
//
//   bare_hash.exe MANIFEST [PIECE]      (run in the game folder)
//
// Prints: files=N bytes=B seconds=S digest=X, X being the first byte of every digest
// added up, so that no hash can be left out unseen.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>
#include <bcrypt.h>

#include "BareClock.h"
#include "BareManifest.h"

namespace {
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bare_hash: %s failed (%lu)\n", what.c_str(), ::GetLastError());
    std::exit(1);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bare_hash MANIFEST [PIECE]\n");
        return 2;
    }
    const std::vector<BareItem> items = ReadManifest(argv[1]);
    const DWORD piece = argc == 3 ? static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)) : 1u << 20;
    std::vector<unsigned char> buffer(piece);
    const double start = BareSeconds();
    BCRYPT_ALG_HANDLE provider = nullptr;
    if (::BCryptOpenAlgorithmProvider(&provider, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0)
        Fail("BCryptOpenAlgorithmProvider");
    unsigned long long bytes = 0;
    unsigned digestSum = 0;
    for (const BareItem& item : items) {
        HANDLE file = ::CreateFileA(item.local.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            Fail("open " + item.local);
        BCRYPT_HASH_HANDLE hash = nullptr;
        if (::BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0) != 0)
            Fail("BCryptCreateHash");
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file, buffer.data(), piece, &got, nullptr))
                Fail("read " + item.local);
            if (got == 0)
                break;
            if (::BCryptHashData(hash, buffer.data(), got, 0) != 0)
                Fail("BCryptHashData");
            bytes += got;
        }
        UCHAR digest[32];
        if (::BCryptFinishHash(hash, digest, sizeof digest, 0) != 0)
            Fail("BCryptFinishHash");
        ::BCryptDestroyHash(hash);
        ::CloseHandle(file);
        digestSum += digest[0];
    }
    ::BCryptCloseAlgorithmProvider(provider, 0);
    const double took = BareSeconds() - start;
    std::printf("files=%u bytes=%llu seconds=%.3f digest=%u\n", static_cast<unsigned>(items.size()), bytes, took,
                digestSum);
    return 0;
}
