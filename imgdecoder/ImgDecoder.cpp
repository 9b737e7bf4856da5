// The library decodes nothing; the launcher falls back on its own reader, as it does for
// any file the library refuses.
#define KVL_IMGDECODER_BUILD
#include "imgdecoder/ImgDecoder.h"

namespace {
constexpr int kCannotDecode = -1;
}

int __stdcall ImgNewDecoder(ImgHandle* decoder)
{
    if (decoder)
        *decoder = 1;
    return 0;
}

int __stdcall ImgNewDIBFromFile(ImgHandle, const char*, ImgHandle* image)
{
    if (image)
        *image = 0;
    return kCannotDecode;
}

int __stdcall ImgGetHandle(ImgHandle, HBITMAP* bitmap, void** bits)
{
    if (bitmap)
        *bitmap = nullptr;
    if (bits)
        *bits = nullptr;
    return kCannotDecode;
}

int __stdcall ImgDeleteDIBSection(ImgHandle) { return 0; }
