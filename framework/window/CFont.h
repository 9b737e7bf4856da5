// An owned GDI font; empty until one is made.
#pragma once

#include <windows.h>

#include "framework/system/WinHandles.h"

class CFont {
public:
    // CreateFont's fields, in its order. FALSE when no font was made.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char* faceName)
    {
        m_font.Reset(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                   charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
        return m_font.IsValid();
    }
    HFONT GetSafeHandle() const noexcept { return m_font.Get(); }

private:
    ScopedFont m_font;
};
