// How the system's static control lays out its text, as DrawText flags, from the
// control's styles: a label that draws its own letters looks as the control would.
#pragma once

#include <windows.h>

UINT StaticTextFormat(LONG style, LONG exStyle);
