// The window of the launcher that runs for the current folder, brought to the front for
// a player who started the game a second time.
#pragma once

#include <windows.h>

// The launcher's main window carries this text (the taskbar shows it; no caption is drawn).
constexpr char kLauncherWindowText[] = "ZervaKVL";

// Brings the main window of launcher process `processId` to the front (restored when it
// was minimised). The window can still be on its way when the launcher has just started:
// looks for it for up to `waitMs`. False when no window was found in that time.
bool BringLauncherForward(DWORD processId, DWORD waitMs);
