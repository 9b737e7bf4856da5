// Applying a delta, file to file: the launcher's ApplyDelta (both files mapped, the new
// contents staged beside the old, hashed and moved into place) against the platform's
// CopyFile of the same new file, alternating in one process, and the process's peak
// memory; for context, ApplyDelta with CNG's SHA-256 alone (the launcher on a processor
// without the SHA instructions).
//
//   delta_bench.exe OLD DELTA SIZE SHA256 ROUNDS
//
// Each apply starts from a fresh copy of OLD as "pack.dat" (untimed). Prints:
//   apply_seconds=A copy_seconds=C apply_platform_seconds=AP hash_seconds=H
//   hash_platform_seconds=HP engine=E peak_private_mb=P peak_working_set_mb=W
// (the fastest round of each; the peaks over the whole run). H is the SHA-256 of the new
// file through the launcher's hash, from memory: the part of A that checks the result;
// HP the same on CNG; E the engine of A and H, "processor" or "platform".
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BareClock.h"
#include "common/delta/ApplyDelta.h"
#include "common/signed/Sha256.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: delta_bench OLD DELTA SIZE SHA256 ROUNDS\n");
        return 2;
    }
    const std::string old = argv[1];
    const std::string delta = argv[2];
    DeltaResult result;
    result.path = "pack.dat";
    result.size = std::strtoull(argv[3], nullptr, 10);
    const auto digest = ParseDigest(argv[4]);
    const int rounds = std::max(1, std::atoi(argv[5]));
    if (!digest) {
        std::fprintf(stderr, "delta_bench: no SHA-256: %s\n", argv[4]);
        return 2;
    }
    result.digest = *digest;
    result.written = CTime::Now();
    // One apply from a fresh copy of OLD; its seconds, or below 0 when it failed.
    const auto applyOnce = [&](bool platformOnly) {
        ::DeleteFileA("copy.dat");
        if (!::CopyFileA(old.c_str(), result.path.c_str(), FALSE)) {
            std::fprintf(stderr, "delta_bench: cannot copy %s\n", old.c_str());
            std::exit(1);
        }
        Sha256::UsePlatformOnly(platformOnly);
        const double start = BareSeconds();
        const DeltaOutcome outcome = ApplyDelta(delta, result, [] { return true; });
        const double took = BareSeconds() - start;
        Sha256::UsePlatformOnly(false);
        if (outcome != DeltaOutcome::written) {
            std::fprintf(stderr, "delta_bench: the delta was not applied (%d)\n", static_cast<int>(outcome));
            std::exit(1);
        }
        return took;
    };
    double apply = 1e30, copy = 1e30, applyPlatform = 1e30;
    for (int round = 0; round < rounds; ++round) {
        applyPlatform = std::min(applyPlatform, applyOnce(true));
        apply = std::min(apply, applyOnce(false));
        const double start = BareSeconds();
        if (!::CopyFileA(result.path.c_str(), "copy.dat", FALSE)) {
            std::fprintf(stderr, "delta_bench: cannot copy the new file\n");
            return 1;
        }
        copy = std::min(copy, BareSeconds() - start);
    }
    // The peaks of the apply, before the hash below reads the new file into memory.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    double hash = 1e30, hashPlatform = 1e30;
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(result.size));
        FILE* file = std::fopen(result.path.c_str(), "rb");
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "delta_bench: cannot read the new file\n");
            return 1;
        }
        std::fclose(file);
        const auto hashOnce = [&](bool platformOnly) {
            Sha256::UsePlatformOnly(platformOnly);
            const double start = BareSeconds();
            Sha256 digest;
            for (std::size_t at = 0; at < bytes.size(); at += 1u << 20)
                digest.Add(bytes.data() + at, std::min<std::size_t>(1u << 20, bytes.size() - at));
            if (digest.Finish() != result.digest) {
                std::fprintf(stderr, "delta_bench: the new file is not the listed one\n");
                std::exit(1);
            }
            Sha256::UsePlatformOnly(false);
            return BareSeconds() - start;
        };
        for (int round = 0; round < rounds; ++round) {
            hash = std::min(hash, hashOnce(false));
            hashPlatform = std::min(hashPlatform, hashOnce(true));
        }
    }
    const char* engine = Sha256::Chosen() == Sha256::Engine::processor ? "processor" : "platform";
    std::printf("apply_seconds=%.3f copy_seconds=%.3f apply_platform_seconds=%.3f hash_seconds=%.3f "
                "hash_platform_seconds=%.3f engine=%s peak_private_mb=%.1f peak_working_set_mb=%.1f\n",
                apply, copy, applyPlatform, hash, hashPlatform, engine, counters.PeakPagefileUsage / 1048576.0,
                counters.PeakWorkingSetSize / 1048576.0);
    return 0;
}
