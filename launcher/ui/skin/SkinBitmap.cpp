/*
 * Hands out one function-local static, constructed on the first call.
 */
#include "launcher/ui/skin/SkinBitmap.h"

ScopedBitmap& TheSkinBitmap()
{
    static ScopedBitmap skin;
    return skin;
}
