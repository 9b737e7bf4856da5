// The benchmark of the update-list scan (the scan figure of tools/bench): runs the real steps
// from the start of a cycle up to the scan, then times step 3 over lists of different
// lengths served by nginx and prints the time each scan took, one line per list:
// entries=N seconds=S
//
//     patch_scan_bench.exe HOST TREE [TREE...]
//
// Each TREE is a folder on the server holding KVLClientPatch/LIVE1/Patchinfo/Version.dat
// and the UpdateList.dat of the version it announces.
#include <chrono>
#include <cstdio>
#include <string>

#include "launcher/patch/cycle/PatchCycle.h"
#include "tools/bench/scan/BenchView.h"
#include "tests/unit/launcher/patch/cycle/TreeConfig.h"

namespace {

bool Scan(const std::string& host, const std::string& tree)
{
    BenchView view;
    PatchCycle cycle(view);
    // A new cycle's installed version is 0: every version section of the list is taken.
    cycle.InitServerStrings(TreeConfig(host, tree));

    // From the start, as the launcher runs: the version file, then the list it announces.
    cycle.BeginCycle();
    for (int steps = 0; steps < 16 && cycle.CurrentStep() != PatchCycle::STEP_SCAN_LIST &&
                        cycle.CurrentStep() != PatchCycle::STEP_STOPPED;
         ++steps)
        cycle.RunPatchStep(cycle.CurrentStep());
    if (cycle.CurrentStep() != PatchCycle::STEP_SCAN_LIST) {
        std::fprintf(stderr, "%s: the list did not open (%s)\n", tree.c_str(),
                     view.messages.empty() ? view.status.c_str() : view.messages.back().c_str());
        return false;
    }
    unsigned lines = 0;
    const auto start = std::chrono::steady_clock::now();
    while (cycle.CurrentStep() == PatchCycle::STEP_SCAN_LIST) {
        cycle.RunPatchStep(cycle.CurrentStep());
        ++lines;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("tree=%s lines=%u entries=%u seconds=%.3f\n", tree.c_str(), lines,
                static_cast<unsigned>(cycle.Files().size()), took.count());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: patch_scan_bench HOST TREE [TREE...]\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        if (!Scan(argv[1], argv[i]))
            return 1;
    return 0;
}
