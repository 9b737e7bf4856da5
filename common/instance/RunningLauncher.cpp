#include "common/instance/RunningLauncher.h"

namespace {

constexpr DWORD kLookEveryMs = 50;

struct Search {
    DWORD processId;
    HWND found;
};

// The launcher's main window is the one of its top-level windows that no other owns and
// that carries the program's name.
BOOL CALLBACK TakeMainWindow(HWND window, LPARAM lp)
{
    auto& search = *reinterpret_cast<Search*>(lp);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || ::GetWindow(window, GW_OWNER) || !::IsWindowVisible(window))
        return TRUE;
    char text[sizeof kLauncherWindowText + 1] = {};
    ::GetWindowTextA(window, text, sizeof text);
    if (::lstrcmpA(text, kLauncherWindowText) != 0)
        return TRUE;
    search.found = window;
    return FALSE;
}

HWND MainWindowOf(DWORD processId)
{
    Search search{processId, nullptr};
    ::EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool BringLauncherForward(DWORD processId, DWORD waitMs)
{
    // This process has no window to keep answering while it looks.
    const ULONGLONG deadline = ::GetTickCount64() + waitMs;
    HWND window = MainWindowOf(processId);
    while (!window && ::GetTickCount64() < deadline) {
        ::Sleep(kLookEveryMs);
        window = MainWindowOf(processId);
    }
    if (!window)
        return false;
    if (::IsIconic(window))
        ::ShowWindowAsync(window, SW_RESTORE);
    // Activation alone leaves the window where it is in the stacking under some window
    // managers (and under Wine without one); its owned windows come along above it.
    ::BringWindowToTop(window);
    ::SetForegroundWindow(window);
    return true;
}
