// One picture file decoded by the platform's imaging component (WIC) into a bottom-up
// DIB section: 32 bits per pixel with straight alpha (blue, green, red, alpha) when the
// file's pixel format carries transparency, 24 bits (blue, green, red) otherwise.
#pragma once

#include <windows.h>
#include <wincodec.h>

#include "framework/system/WinHandles.h"

struct DecodedPicture {
    ScopedBitmap bitmap;
    void* bits = nullptr;
};

// The largest picture decoded: its pixels at 4 bytes each fill at most this many bytes.
inline constexpr unsigned long long kMaxPictureBytes = 64ull << 20;

// True when `fileName` (ANSI code page) was decoded into `picture`. False for anything
// that cannot be read or decoded, or that is larger than kMaxPictureBytes allows; the
// size is checked before anything is sized from it. Shows nothing.
bool DecodePictureFile(IWICImagingFactory& factory, const char* fileName, DecodedPicture& picture);
