// The skin of the main window: the picture in `fileName` shown through the layered-window
// mechanism. On failure the window stays an ordinary window and start-up goes on.
#pragma once

#include <windows.h>

void LoadSkin(const char* fileName, HWND window);
