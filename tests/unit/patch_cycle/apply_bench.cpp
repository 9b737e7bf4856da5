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

#include "framework/AfxMessageBox.h"
#include "launcher/patch/cycle/PatchCycle.h"
#include "tests/unit/patch_cycle/BenchView.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: patch_apply_bench HOST TREE\n");
        return 2;
    }
    // A failure shows its message box's text on standard error instead of waiting.
    MessageBoxRecorder::Start();
    BenchView view;
    PatchCycle cycle(view);
    cycle.InitServerStrings();
    cycle.m_strHost = std::string(argv[1]) + "/";
    cycle.m_strBasePath = std::string(argv[2]) + "/KVLClientPatch/LIVE1/";
    cycle.m_strUrlUpdateList = cycle.m_strHost + cycle.m_strBasePath + "Patchinfo/UpdateList.dat";
    cycle.m_bAllFiles = 1;

    cycle.m_nStep = PatchCycle::STEP_OPEN_LIST_FULL;
    while (cycle.m_nStep != PatchCycle::STEP_FINISH && cycle.m_nStep >= 0)
        cycle.RunPatchStep(cycle.m_nStep);
    const unsigned files = cycle.m_nFileCount;
    const unsigned bytes = cycle.m_nTotalBytes;

    const auto start = std::chrono::steady_clock::now();
    cycle.RunPatchStep(PatchCycle::STEP_FINISH);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    for (const std::string& text : MessageBoxRecorder::Texts())
        std::fprintf(stderr, "message: %s\n", text.c_str());
    std::printf("files=%u bytes=%u seconds=%.3f status=%s\n", files, bytes, took.count(), view.status.c_str());
    return view.status == "Download Complete!" ? 0 : 1;
}
