// The four calls of imgdecoder.dll, the image-decoding library the launcher imports.
// Every argument and result is a 32-bit value; handles are opaque to the caller. The
// library shows no messages; its results say what happened.
#pragma once

#include <windows.h>

#ifdef KVL_IMGDECODER_BUILD
// Exported through imgdecoder.def, under the undecorated names only.
#define KVL_IMGDECODER_API extern "C"
#else
#define KVL_IMGDECODER_API extern "C" __declspec(dllimport)
#endif

using ImgHandle = DWORD;

// Fills *decoder with a new decoder handle (0 when none could be made). The launcher
// does not look at the result; 0 means a decoder was made.
KVL_IMGDECODER_API int __stdcall ImgNewDecoder(ImgHandle* decoder);

// Decodes `fileName` (ANSI code page, relative to the current folder). 0: decoded, and
// *image is valid; anything else: not decoded (not a picture the imaging component
// reads, or more than 64 MiB of pixels at 4 bytes each), *image is 0.
KVL_IMGDECODER_API int __stdcall ImgNewDIBFromFile(ImgHandle decoder, const char* fileName, ImgHandle* image);

// The decoded picture as a DIB section and its pixels, rows bottom-up: 32 bits per pixel
// (blue, green, red, alpha; alpha not premultiplied) for a picture with transparency,
// 24 bits (blue, green, red) for one without. The caller may take the DIB section over;
// the image handle stays valid. Null for an unknown handle; 0 when it was known.
KVL_IMGDECODER_API int __stdcall ImgGetHandle(ImgHandle image, HBITMAP* bitmap, void** bits);

// Releases a decoded picture and its DIB section, for a picture the caller did not take.
KVL_IMGDECODER_API int __stdcall ImgDeleteDIBSection(ImgHandle image);
