// Applying a delta, file to file: the launcher's ApplyDelta (both files mapped, the new
// contents staged beside the old, hashed and moved into place) against CopyFile of the
// same new file, alternating in one process, and the process's peak memory.
//
//   delta_bench.exe OLD DELTA SIZE SHA256 ROUNDS
//
// Each round starts from a fresh copy of OLD as "pack.dat" (untimed). Prints:
//   apply_seconds=A copy_seconds=C peak_private_mb=P peak_working_set_mb=W
// (the fastest round of each; the peaks over the whole run).
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BareClock.h"
#include "common/delta/ApplyDelta.h"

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
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    std::printf("apply_seconds=%.3f copy_seconds=%.3f peak_private_mb=%.1f peak_working_set_mb=%.1f\n", apply, copy,
                counters.PeakPagefileUsage / 1048576.0, counters.PeakWorkingSetSize / 1048576.0);
    return 0;
}
