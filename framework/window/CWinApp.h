// The application object: one per program, constructed as a global before WinMain runs.
// WinMain (AppMain.cpp) hands it the command-line tail and calls InitInstance; a
// program whose InitInstance returns FALSE ends without a message loop of its own.
#pragma once

#include <windows.h>

#include <string>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nQuitCode; }
    // The program's own message loop, for programs whose InitInstance returns TRUE.
    virtual int Run();

    // Fetches one message (waiting for it), lets the program's dialogs see their
    // keyboard input, then translates and dispatches it. FALSE when the message was
    // WM_QUIT; its exit code is kept in m_nQuitCode.
    BOOL PumpMessage();

    HINSTANCE m_hInstance = nullptr;
    // The command line after the program name, as the runtime passes it to WinMain.
    std::string m_lpCmdLine;
    CWnd* m_pMainWnd = nullptr;
    int m_nQuitCode = 0;
};

// The program's application object (null in programs that have none, such as tests).
CWinApp* AfxGetApp() noexcept;
HINSTANCE AfxGetInstanceHandle() noexcept;

// Fetches and dispatches one message through the application object when there is one,
// else directly. FALSE on WM_QUIT.
BOOL AfxPumpMessage();
// The exit code of the WM_QUIT that ended AfxPumpMessage last, so that a loop which has
// to leave can post it again for the loop outside.
int AfxGetQuitCode() noexcept;

// The framework's extended application class adds nothing this program uses.
using CWinAppEx = CWinApp;
