// Hands a premultiplied 32-bit bitmap to a window as its whole appearance, through the
// layered-window mechanism: the window takes the bitmap's size at its current top-left
// corner, shows the picture's own alpha, scaled by `constantAlpha`, and is left out of
// hit testing where alpha is 0. The window keeps the picture until it is given another.
#pragma once

#include <windows.h>

void ApplyLayeredBitmap(HWND window, HBITMAP bitmap, BYTE constantAlpha);
