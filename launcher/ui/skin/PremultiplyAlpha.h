// The layered window composes premultiplied pixels: each colour byte scaled by alpha.
#pragma once

#include <windows.h>

// Over the pixels `bits` of the 32-bit DIB section `bitmap` (blue, green, red, alpha):
// colour = colour x alpha / 255, truncated; alpha stays. A bitmap that is not 32 bits per
// pixel is left alone.
void PremultiplyAlpha(HBITMAP bitmap, void* bits);
