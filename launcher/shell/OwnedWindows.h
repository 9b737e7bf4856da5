// Keeping the main window's owned windows (the panel, a shown options window) in sight
// above it.
#pragma once

#include <windows.h>

// Puts the top-level windows that `owner` owns back at the top of the Z order, the shown
// ones keeping their order among themselves; moves, sizes, shows and activates nothing.
//
// Windows keeps owned windows above their owner whenever the owner is raised. Wine, with
// its windows unmanaged, raises on the screen only the window that takes the focus, while
// its own Z order still has the owned ones above it; it passes a raise on to the screen
// only when the window really changes place in that order. So the hidden owned windows
// (the options window while it is closed) go to the top first, where nobody sees them,
// and then each shown one goes above them, the lowest first.
void RaiseOwnedWindows(HWND owner);
