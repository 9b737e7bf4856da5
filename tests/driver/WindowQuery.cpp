/*
 * Gathers window handles through the enumeration calls and reads the properties of single windows.
 * DescribeControl builds on DescribeTopLevel, then replaces what differs for a control: its text
 * and the origin of its rectangle. FindControl and IsMessageBox search the flat list from
 * Descendants, so nested controls count too. The lists are snapshots; a window may be gone by the
 * time it is read.
 */
#include "tests/driver/WindowQuery.h"

#include <cwchar>

namespace {

constexpr int kBoxTextId = 0xFFFF;
constexpr int kWineBoxIconId = 0x440;
constexpr int kWindowsBoxIconId = 0x14;

BOOL CALLBACK Collect(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[256] = L"";
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

bool IsStaticWithId(HWND child, int id)
{
    // Window class names do not depend on case, so the comparison does not either.
    return ::GetDlgCtrlID(child) == id && ::_wcsicmp(ClassOf(child).c_str(), L"Static") == 0;
}

} // namespace

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> Descendants(HWND parent)
{
    std::vector<HWND> windows;
    ::EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

DWORD ProcessOf(HWND hwnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

WindowInfo DescribeTopLevel(HWND hwnd)
{
    WindowInfo info;
    info.hwnd = hwnd;
    info.pid = ProcessOf(hwnd);
    info.id = ::GetDlgCtrlID(hwnd);
    // For another process's top-level window GetWindowText returns the stored caption
    // without asking the window.
    wchar_t title[1024] = L"";
    ::GetWindowTextW(hwnd, title, 1024);
    info.title = title;
    info.className = ClassOf(hwnd);
    info.visible = ::IsWindowVisible(hwnd) != FALSE;
    info.enabled = ::IsWindowEnabled(hwnd) != FALSE;
    ::GetWindowRect(hwnd, &info.rect);
    return info;
}

WindowInfo DescribeControl(HWND control)
{
    // The rectangle starts in screen coordinates and is mapped below as two points: with the
    // parent's client area at (100, 200), a corner at (110, 225) becomes (10, 25).
    WindowInfo info = DescribeTopLevel(control);
    info.title = ReadControlText(control);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&info.rect), 2);
    return info;
}

std::wstring ReadControlText(HWND control, UINT timeoutMs)
{
    DWORD_PTR length = 0;
    const UINT flags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
    if (::SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, flags, timeoutMs, &length)) {
        std::wstring text(length + 1, L'\0');
        DWORD_PTR copied = 0;
        if (::SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), flags,
                                  timeoutMs, &copied)) {
            // The text may change between the two messages. If it shrank from 5 characters to 3,
            // copied is 3 and wins; if it grew, the buffer of 6 has already cut it to 5 and a
            // terminator.
            text.resize(copied < length ? copied : length);
            return text;
        }
    }
    // Reached when either message failed or timed out. This read sends no message, so a hung
    // program cannot block it.
    wchar_t stored[4096] = L"";
    ::InternalGetWindowText(control, stored, 4096);
    return stored;
}

HWND FindControl(HWND parent, long long id)
{
    for (HWND child : Descendants(parent)) {
        const LONG_PTR childId = ::GetWindowLongPtrW(child, GWLP_ID);
        // Compared as 32 bits, so that -1 matches whether the identifier was widened with zeros or
        // with its sign.
        const bool unnamed = id == -1 && (childId == 0xFFFF || static_cast<DWORD>(childId) == 0xFFFFFFFFu);
        if (unnamed || childId == id)
            return child;
    }
    return nullptr;
}

bool IsMessageBox(HWND hwnd)
{
    if (ClassOf(hwnd) != L"#32770")
        return false;
    bool text = false;
    bool icon = false;
    for (HWND child : Descendants(hwnd)) {
        // The two statics may turn up in either order, so each flag stays set once found.
        text = text || IsStaticWithId(child, kBoxTextId);
        icon = icon || IsStaticWithId(child, kWineBoxIconId) || IsStaticWithId(child, kWindowsBoxIconId);
    }
    return text && icon;
}
