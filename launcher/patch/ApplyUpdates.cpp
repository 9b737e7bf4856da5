// The download-and-apply pass of the patch cycle's finishing step.
#include "launcher/patch/PatchCycle.h"

// The pass itself, which fetches and unpacks every listed file, arrives with its own
// work. Until then the list is left as it is and the cycle ends as the pass ends after
// its last file.
void PatchCycle::ApplyUpdates() { EndApplyPass(); }

void PatchCycle::EndApplyPass()
{
    InstallFetchedInfo();
    m_view.SetStatusText("Download Complete!");
    m_bReady = 1;
    m_view.EnableCommands(true);
    RemoveStaleFiles();
    ClearCycleFlags();
    m_view.SetFileProgress(100);
    m_view.SetTotalProgress(100);
    m_view.SetPercentText("100%");
    m_view.ShowPercent(false);
}
