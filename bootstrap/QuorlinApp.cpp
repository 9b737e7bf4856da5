#include "bootstrap/QuorlinApp.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/log/SupportLog.h"
#include "framework/window/AfxMessageBox.h"
#include "framework/window/CWinApp.h"

#include "bootstrap/GameFolder.h"
#include "bootstrap/QuorlinDlg.h"
#include "common/instance/FolderClaim.h"
#include "common/instance/RunningLauncher.h"

namespace {
// How long a start beside a running launcher looks for its window.
constexpr DWORD kFindLauncherMs = 5000;
}

CQuorlinApp theApp;

namespace {
void LogMessageBox(const std::string& text) { SupportLog::Write("message box: " + text); }
}  // namespace

BOOL CQuorlinApp::InitInstance()
{
    ::InitCommonControls();
    CWinAppEx::InitInstance();
    // The window holds no ActiveX controls, so no control container is set up.

    // A start with arguments works in the installation's game folder; a plain start
    // works in the folder it was started in.
    if (!m_lpCmdLine.empty())
        EnterGameFolder(m_strRegKey);

    // While a launcher runs for this folder its files are in use and its cycle may be
    // writing the game's: nothing is fetched or replaced then, and the player gets the
    // running launcher in front.
    if (const DWORD holder = CurrentFolderHolder()) {
        BringLauncherForward(holder, kFindLauncherMs);
        return FALSE;
    }

    // In the game folder, once the start has entered it; a start that gave way to a
    // running launcher leaves that launcher's log alone.
    SupportLog::Begin("KVL");
    SetMessageBoxWitness(&LogMessageBox);

    CQuorlinDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    SupportLog::Write("ended, exit code " + std::to_string(AfxGetQuitCode()));
    // No message loop of the application's own: the program ends with the window.
    return FALSE;
}
