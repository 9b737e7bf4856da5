// driverlab: the practice program of the driver's own tests.
//   driverlab.exe [exit code] [exec]
// Shows one dialog. "Show box" opens a message box and then shows what it returned;
// "Count" counts its clicks; picking from the list shows the entry's index; command 1006 ends the program with the exit code given.
// With "exec" it first replaces itself by a new driverlab (as the bootstrap does with
// the launcher), so that the driver must follow a process it did not start.
#include <windows.h>

#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "tests/driver/lab/resource.h"

namespace {

int g_exitCode = 0;
int g_boxes = 0;
int g_clicks = 0;

void ShowBox(HWND dialog)
{
    ++g_boxes;
    char text[64];
    std::snprintf(text, sizeof text, "Box number %d\nsecond line", g_boxes);
    const int answer = ::MessageBoxA(dialog, text, "driverlab", MB_OK);
    std::snprintf(text, sizeof text, "answered: %d", answer);
    ::SetDlgItemTextA(dialog, IDC_ANSWER, text);
}

void Count(HWND dialog)
{
    char text[32];
    std::snprintf(text, sizeof text, "clicks: %d", ++g_clicks);
    ::SetDlgItemTextA(dialog, IDC_COUNT_LABEL, text);
}

void FillList(HWND dialog)
{
    for (const wchar_t* fruit : {L"apple", L"\xBC30", L"plum"})
        ::SendDlgItemMessageW(dialog, IDC_FRUIT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
}

void Picked(HWND dialog)
{
    char text[32];
    std::snprintf(text, sizeof text, "picked: %d", static_cast<int>(::SendDlgItemMessageW(dialog, IDC_FRUIT, CB_GETCURSEL, 0, 0)));
    ::SetDlgItemTextA(dialog, IDC_PICKED, text);
}

INT_PTR CALLBACK LabProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        FillList(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (LOWORD(wParam) == IDC_FRUIT) {
        if (HIWORD(wParam) == CBN_SELCHANGE)
            Picked(dialog);
        return TRUE;
    }
    switch (LOWORD(wParam)) {
    case IDC_SHOW_BOX: ShowBox(dialog); return TRUE;
    case IDC_COUNT: Count(dialog); return TRUE;
    case IDC_LOCKED: ::SetDlgItemTextA(dialog, IDC_COUNT_LABEL, "locked pressed"); return TRUE;
    case IDM_QUIT_WITH_CODE: ::EndDialog(dialog, g_exitCode); return TRUE;
    case IDOK:
    case IDCANCEL: ::EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A windowed program may still hold standard handles; whatever it writes there must
    // never reach the driver's answers.
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE) {
        DWORD wrote = 0;
        ::WriteFile(output, "driverlab started\n", 18, &wrote, nullptr);
    }
    if (argc > 1)
        g_exitCode = std::atoi(argv[1]);
    if (argc > 2 && std::strcmp(argv[2], "exec") == 0) {
        char self[MAX_PATH];
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        const char* const next[] = {self, argv[1], nullptr};
        _execv(self, next);
        return 99;   // only when the new process could not be started
    }
    return static_cast<int>(::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LAB), nullptr,
                                              LabProc, 0));
}
