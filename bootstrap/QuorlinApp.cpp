#include "bootstrap/QuorlinApp.h"

#include <windows.h>
#include <commctrl.h>

#include "bootstrap/GameFolder.h"
#include "bootstrap/QuorlinDlg.h"

CQuorlinApp theApp;

BOOL CQuorlinApp::InitInstance()
{
    ::InitCommonControls();
    CWinAppEx::InitInstance();
    // The window holds no ActiveX controls, so no control container is set up.

    // A start with arguments works in the installation's game folder; a plain start
    // works in the folder it was started in.
    if (!m_lpCmdLine.empty())
        EnterGameFolder(m_strRegKey);

    CQuorlinDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends with the window.
    return FALSE;
}
