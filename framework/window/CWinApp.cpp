#include "framework/window/CWinApp.h"

#include "framework/window/CDialog.h"

namespace {
CWinApp* g_app = nullptr;
// The exit code of the last WM_QUIT fetched without an application object to keep it.
int g_quitCode = 0;

// One turn of the message loop; FALSE on WM_QUIT, whose exit code goes to *quitCode.
BOOL PumpOne(int* quitCode)
{
    MSG msg;
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        *quitCode = got == 0 ? static_cast<int>(msg.wParam) : 0;
        return FALSE;
    }
    if (!CDialog::PreTranslateDialogMessage(msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::Run()
{
    while (PumpMessage()) {
    }
    return ExitInstance();
}

BOOL CWinApp::PumpMessage() { return PumpOne(&m_nQuitCode); }

CWinApp* AfxGetApp() noexcept { return g_app; }

HINSTANCE AfxGetInstanceHandle() noexcept
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

BOOL AfxPumpMessage()
{
    if (g_app)
        return g_app->PumpMessage();
    return PumpOne(&g_quitCode);
}

int AfxGetQuitCode() noexcept { return g_app ? g_app->m_nQuitCode : g_quitCode; }
