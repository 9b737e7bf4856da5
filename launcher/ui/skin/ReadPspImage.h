// The Paint Shop Pro reader's Windows side: the picture as a new 32-bit DIB section.
#pragma once

#include <windows.h>

#include "launcher/ui/skin/PspReader.h"

// Reads `fileName` into a new bottom-up 32-bit DIB section (blue, green, red, alpha; alpha
// not premultiplied). *bitmap is null at entry; on kPspOk it holds the section, which the
// caller then owns, and *bits (when bits is given) its pixels. On any other result (the
// codes of PspReader.h; kPspBadStructure also when no section could be made) nothing is
// left behind.
int ReadPspImage(const char* fileName, HBITMAP* bitmap, void** bits);
