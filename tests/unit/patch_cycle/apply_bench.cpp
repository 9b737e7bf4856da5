// The benchmark of the download-and-apply pass (tools/bench_apply.py): lists every file of
// a published tree with the launcher's full comparison into an empty game folder, then
// runs the finishing step, which fetches and unpacks them all, and prints its time:
//     files=N bytes=B seconds=S status=...
//
//     patch_apply_bench.exe HOST TREE
//
// TREE is a folder on the server holding KVLClientPatch/LIVE1/ with its Patchinfo.
#include <chrono>
#include <cstdio>
#include <string>

#include "launcher/patch/cycle/PatchCycle.h"
#include "tests/unit/patch_cycle/BenchView.h"
#include "tests/unit/patch_cycle/TreeConfig.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: patch_apply_bench HOST TREE\n");
        return 2;
    }
    BenchView view;
    PatchCycle cycle(view);
    cycle.InitServerStrings(TreeConfig(argv[1], argv[2]));

    cycle.RunPatchStep(PatchCycle::STEP_OPEN_LIST_FULL);
    while (cycle.CurrentStep() != PatchCycle::STEP_FINISH && cycle.CurrentStep() != PatchCycle::STEP_STOPPED)
        cycle.RunPatchStep(cycle.CurrentStep());
    const unsigned files = cycle.FileCount();
    const unsigned bytes = cycle.TotalBytes();

    const auto start = std::chrono::steady_clock::now();
    cycle.RunPatchStep(PatchCycle::STEP_FINISH);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    for (const std::string& text : view.messages)
        std::fprintf(stderr, "message: %s\n", text.c_str());
    std::printf("files=%u bytes=%u seconds=%.3f status=%s\n", files, bytes, took.count(), view.status.c_str());
    return view.status == "Download Complete!" ? 0 : 1;
}
