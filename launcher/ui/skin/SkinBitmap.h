// The skin bitmap: one per process. It owns the skin's DIB section from the moment it is
// loaded until the program ends; the layered window shows what it holds.
#pragma once

#include "framework/system/WinHandles.h"

ScopedBitmap& TheSkinBitmap();
