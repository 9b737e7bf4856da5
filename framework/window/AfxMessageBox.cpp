#include "framework/window/AfxMessageBox.h"

#include <windows.h>

#include "framework/system/AppName.h"
#include "framework/window/CWinApp.h"
#include "framework/window/CWnd.h"

namespace {
bool g_recording = false;
MessageBoxWitness g_witness = nullptr;
std::vector<std::string> g_recorded;

// The window a box belongs to: the program's main window, or the dialog that is modal
// on it, so that the box is modal to what the player sees. GetActiveWindow alone is not
// enough: while another program is active it answers none, and an unowned box opens
// behind the other program's windows with ours still usable.
HWND BoxOwner()
{
    HWND main = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        main = app->m_pMainWnd->GetSafeHwnd();
    if (!main || !::IsWindow(main))
        return ::GetActiveWindow();
    if (::IsWindowEnabled(main))
        return main;
    HWND popup = ::GetLastActivePopup(main);
    return popup && ::IsWindowEnabled(popup) ? popup : main;
}

// The box disables its owner only; the program's other top-level windows (a floating
// panel beside the main window) are kept from input as well until it closes.
class OtherWindowsDisabled {
public:
    explicit OtherWindowsDisabled(HWND owner) : m_owner(owner)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), &OtherWindowsDisabled::Visit, reinterpret_cast<LPARAM>(this));
    }
    ~OtherWindowsDisabled()
    {
        for (HWND window : m_disabled)
            if (::IsWindow(window))
                ::EnableWindow(window, TRUE);
    }
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        auto& me = *reinterpret_cast<OtherWindowsDisabled*>(self);
        if (window != me.m_owner && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
            ::EnableWindow(window, FALSE);
            me.m_disabled.push_back(window);
        }
        return TRUE;
    }

    HWND m_owner;
    std::vector<HWND> m_disabled;
};
}

void SetMessageBoxWitness(MessageBoxWitness witness) { g_witness = witness; }

int AfxMessageBox(const std::string& text)
{
    if (g_witness)
        g_witness(text);
    if (g_recording) {
        g_recorded.push_back(text);
        return IDOK;
    }
    const HWND owner = BoxOwner();
    const OtherWindowsDisabled others(owner);
    // Brought to the front as well: a box that waits for the player must be seen.
    return ::MessageBoxA(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK | MB_SETFOREGROUND);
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
