// The four calls of imgdecoder.dll, the image-decoding library the launcher imports.
// Every argument and result is a 32-bit value; handles are opaque to the caller.
#pragma once

#include <windows.h>

#ifdef KVL_IMGDECODER_BUILD
// Exported through imgdecoder.def, under the undecorated names only.
#define KVL_IMGDECODER_API extern "C"
#else
#define KVL_IMGDECODER_API extern "C" __declspec(dllimport)
#endif

using ImgHandle = DWORD;

// Fills *decoder with a new decoder handle. The result carries no meaning.
KVL_IMGDECODER_API int __stdcall ImgNewDecoder(ImgHandle* decoder);

// Decodes `fileName`. 0: decoded, *image is valid; anything else: not decoded.
KVL_IMGDECODER_API int __stdcall ImgNewDIBFromFile(ImgHandle decoder, const char* fileName, ImgHandle* image);

// The decoded picture as a DIB section and its pixels (blue, green, red, alpha; rows
// bottom-up; alpha not premultiplied). The result carries no meaning.
KVL_IMGDECODER_API int __stdcall ImgGetHandle(ImgHandle image, HBITMAP* bitmap, void** bits);

// Releases a decoded picture.
KVL_IMGDECODER_API int __stdcall ImgDeleteDIBSection(ImgHandle image);
