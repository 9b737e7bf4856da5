// The four calls of imgdecoder.dll as the skin loader makes them. The launcher's own
// table holds the library's imports, bound when the program is loaded; a test can give a
// table of its own that watches the calls on their way to the library.
#pragma once

#include "imgdecoder/ImgDecoder.h"

struct ImageDecoderCalls {
    int(__stdcall* newDecoder)(ImgHandle* decoder);
    int(__stdcall* newDIBFromFile)(ImgHandle decoder, const char* fileName, ImgHandle* image);
    int(__stdcall* getHandle)(ImgHandle image, HBITMAP* bitmap, void** bits);
    int(__stdcall* deleteDIBSection)(ImgHandle image);
};

// The calls imported from imgdecoder.dll.
const ImageDecoderCalls& ImportedImageDecoder();
