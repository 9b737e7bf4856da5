#include "framework/AfxMessageBox.h"

#include <windows.h>

#include "framework/AppName.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

namespace {
bool g_recording = false;
std::vector<std::string> g_recorded;

// The window a box belongs to: the program's main window, or the dialog that it has
// open on top (its last active popup), so that the box is modal to what the player sees.
// GetActiveWindow alone is not enough: while another program is active it answers none,
// and an unowned box opens behind the other program's windows with ours still usable.
HWND BoxOwner()
{
    HWND main = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        main = app->m_pMainWnd->GetSafeHwnd();
    if (!main || !::IsWindow(main))
        return ::GetActiveWindow();
    return ::GetLastActivePopup(main);
}
}

int AfxMessageBox(const std::string& text)
{
    if (g_recording) {
        g_recorded.push_back(text);
        return IDOK;
    }
    // Brought to the front as well: a box that waits for the player must be seen.
    return ::MessageBoxA(BoxOwner(), text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_SETFOREGROUND);
}

namespace MessageBoxRecorder {
void Start()
{
    g_recording = true;
    g_recorded.clear();
}
void Stop() { g_recording = false; }
const std::vector<std::string>& Texts() { return g_recorded; }
}
