// Applying a delta, file to file: the launcher's ApplyDelta (both files mapped, the new
// contents staged beside the old, hashed and moved into place) against CopyFile of the
// same new file, alternating in one process, and the process's peak memory.
//
//   delta_bench.exe OLD DELTA SIZE SHA256 ROUNDS
//
// Each round starts from a fresh copy of OLD as "pack.dat" (untimed). Prints:
//   apply_seconds=A copy_seconds=C hash_seconds=H peak_private_mb=P peak_working_set_mb=W
// (the fastest round of each; the peaks over the whole run). H is the SHA-256 of the new
// file through the same platform hash, from memory: the part of A that checks the result.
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
    double apply = 1e30, copy = 1e30;
    for (int round = 0; round < rounds; ++round) {
        ::DeleteFileA("copy.dat");
        if (!::CopyFileA(old.c_str(), result.path.c_str(), FALSE)) {
            std::fprintf(stderr, "delta_bench: cannot copy %s\n", old.c_str());
            return 1;
        }
        double start = BareSeconds();
        const DeltaOutcome outcome = ApplyDelta(delta, result, [] { return true; });
        apply = std::min(apply, BareSeconds() - start);
        if (outcome != DeltaOutcome::written) {
            std::fprintf(stderr, "delta_bench: the delta was not applied (%d)\n", static_cast<int>(outcome));
            return 1;
        }
        start = BareSeconds();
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
    double hash = 1e30;
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(result.size));
        FILE* file = std::fopen(result.path.c_str(), "rb");
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "delta_bench: cannot read the new file\n");
            return 1;
        }
        std::fclose(file);
        for (int round = 0; round < rounds; ++round) {
            const double start = BareSeconds();
            Sha256 digest;
            for (std::size_t at = 0; at < bytes.size(); at += 1u << 20)
                digest.Add(bytes.data() + at, std::min<std::size_t>(1u << 20, bytes.size() - at));
            if (digest.Finish() != result.digest) {
                std::fprintf(stderr, "delta_bench: the new file is not the listed one\n");
                return 1;
            }
            hash = std::min(hash, BareSeconds() - start);
        }
    }
    std::printf("apply_seconds=%.3f copy_seconds=%.3f hash_seconds=%.3f peak_private_mb=%.1f peak_working_set_mb=%.1f\n",
                apply, copy, hash, counters.PeakPagefileUsage / 1048576.0, counters.PeakWorkingSetSize / 1048576.0);
    return 0;
}
