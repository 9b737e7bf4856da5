#include "launcher/shell/ZervaKVLApp.h"

#include <windows.h>
#include <commctrl.h>

#include "launcher/shell/ZervaKVLDlg.h"

CZervaKVLApp theApp;

BOOL CZervaKVLApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinAppEx::InitInstance();
    // The window holds no ActiveX controls, so no control container is set up.

    CZervaKVLDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends with the window.
    return FALSE;
}
