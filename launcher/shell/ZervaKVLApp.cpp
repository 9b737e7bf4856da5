#include "launcher/shell/ZervaKVLApp.h"

#include <windows.h>
#include <commctrl.h>

#include "common/instance/FolderClaim.h"
#include "common/instance/RunningLauncher.h"
#include <string>

#include "common/log/SupportLog.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/window/CWinApp.h"

#include "launcher/shell/ZervaKVLDlg.h"

namespace {
// How long a second start looks for the running launcher's window, which a launcher
// started a moment before may not have shown yet.
constexpr DWORD kFindLauncherMs = 5000;
}

CZervaKVLApp theApp;

namespace {
void LogMessageBox(const std::string& text) { SupportLog::Write("message box: " + text); }
}  // namespace

BOOL CZervaKVLApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinAppEx::InitInstance();
    // The window holds no ActiveX controls, so no control container is set up.

    // One launcher for a game folder: a second one would patch the same files beside the
    // first. The player who starts it again finds the running one in front instead.
    const FolderClaim claim = FolderClaim::ClaimCurrentFolder();
    if (!claim.Held()) {
        BringLauncherForward(CurrentFolderHolder(), kFindLauncherMs);
        return FALSE;
    }

    // After the claim: a start that gave way to a running launcher leaves its log alone.
    SupportLog::Begin("ZervaKVL");
    SetMessageBoxWitness(&LogMessageBox);

    CZervaKVLDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    SupportLog::Write("ended, exit code " + std::to_string(AfxGetQuitCode()));
    // No message loop of the application's own: the program ends with the window.
    return FALSE;
}
