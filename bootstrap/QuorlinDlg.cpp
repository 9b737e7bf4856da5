#include "bootstrap/QuorlinDlg.h"

#include "bootstrap/LauncherFiles.h"
#include "bootstrap/resource.h"
#include "common/config/PatchConfig.h"
#include "framework/window/AfxMessageBox.h"
#include "common/patchinfo/GameFolderNames.h"

namespace {
constexpr UINT_PTR kUpdateTimer = 0;
constexpr UINT kUpdateDelayMs = 100;
} // namespace

CQuorlinDlg::CQuorlinDlg() noexcept : CDialog(IDD_QUORLIN_DIALOG), m_published(BuiltInPublisherKeys()) {}

BOOL CQuorlinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const PatchConfig config = BuiltInPatchConfig();
    m_strUrlLauncher = config.InfoAddress(PatchInfo::kLauncherFile);
    m_strUrlDecoder = config.InfoAddress(PatchInfo::kDecoderFile);
    m_strUrlSkin = config.InfoAddress(PatchInfo::kSkinFile);
    m_strUrlPatcher = config.InfoAddress(PatchInfo::kPatcherFile);
    // The window shows itself before the work starts on the first tick.
    ::SetTimer(m_hWnd, kUpdateTimer, kUpdateDelayMs, nullptr);
    return TRUE;
}

bool CQuorlinDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result)
{
    if (msg == WM_TIMER && wp == kUpdateTimer) {
        OnUpdateTimer();
        return false;
    }
    return CDialog::WindowProc(msg, wp, lp, result);
}

void CQuorlinDlg::OnUpdateTimer()
{
    // Once only; killing the timer also drops a tick already waiting, so the message
    // boxes below, which dispatch messages while they wait, cannot start a second run.
    ::KillTimer(m_hWnd, kUpdateTimer);
    UpdateSequence();
    if (!LauncherPresent())
        AfxMessageBox("Cannot Find ZervaKVL.bin!");
    StartLauncher();
    // The modal loop ends on the quit request, and the program with it.
    ::PostQuitMessage(0);
}
