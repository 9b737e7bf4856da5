#include "framework/AfxMessageBox.h"

#include <windows.h>

#include "framework/AppName.h"

namespace {
bool g_recording = false;
std::vector<std::string> g_recorded;
}

int AfxMessageBox(const std::string& text)
{
    if (g_recording) {
        g_recorded.push_back(text);
        return IDOK;
    }
    // Owned by the active window of this thread, as the framework does, so that the box
    // is modal to it.
    HWND owner = ::GetActiveWindow();
    return ::MessageBoxA(owner, text.c_str(), AfxGetAppName().c_str(), MB_OK);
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
