// The skin of the main window: the picture in `fileName` shown through the layered-window
// mechanism. It is decoded by imgdecoder.dll, or else read as a single-layer Paint Shop
// Pro image. When neither yields a 32-bit picture, the player is told "Error while Loading
// Image" and the window stays an ordinary window; start-up goes on either way.
#pragma once

#include <windows.h>

#include "launcher/ui/skin/ImageDecoderCalls.h"

void LoadSkin(const char* fileName, HWND window);

// The same with the library's calls taken from `decoder`.
void LoadSkin(const char* fileName, HWND window, const ImageDecoderCalls& decoder);
