// The program entry point of every dialog application built on the framework.
#include <windows.h>

#include "framework/window/CWinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine ? commandLine : "";
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
