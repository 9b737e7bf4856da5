// Looking at the windows of other processes: listing, describing, finding controls,
// reading texts, telling a message box from any other dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WindowInfo {
    HWND hwnd = nullptr;
    DWORD pid = 0;
    int id = 0;                 // control identifier; 0 for most top-level windows
    std::wstring title;         // the window's text
    std::wstring className;
    bool visible = false;
    bool enabled = false;
    RECT rect{};                // see DescribeTopLevel and DescribeControl
};

// Every top-level window of the session, in Z order (topmost first).
std::vector<HWND> TopLevelWindows();
// Every descendant of `parent`, depth first in Z order.
std::vector<HWND> Descendants(HWND parent);

// Rectangle in screen coordinates. Never sends a message, so it cannot hang on a busy program.
WindowInfo DescribeTopLevel(HWND hwnd);
// Rectangle in the client coordinates of the control's parent, the coordinates a dialog
// places its controls in. Reads the text with ReadControlText.
WindowInfo DescribeControl(HWND control);

// The text as the control itself reports it (WM_GETTEXT, which edit boxes and the like
// answer from their own storage), waiting at most `timeoutMs` for a busy program; after
// that, the text the system keeps for the window.
std::wstring ReadControlText(HWND control, UINT timeoutMs = 2000);

// The first descendant of `parent` with identifier `id`. -1 (a resource's "no
// identifier") matches both forms a template can give it, 0xFFFF and 0xFFFFFFFF.
HWND FindControl(HWND parent, long long id);

// A box made by MessageBox: a "#32770" dialog with its static text (0xFFFF) and its icon
// static (0x440 under Wine, 0x14 under Windows). The icon's number sets it apart from
// program dialogs, whose unnamed statics all carry 0xFFFF.
bool IsMessageBox(HWND hwnd);

DWORD ProcessOf(HWND hwnd);
