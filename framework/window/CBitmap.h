// An owned GDI bitmap; empty until one is made.
#pragma once

#include <windows.h>

#include "framework/system/WinHandles.h"

class CBitmap {
public:
    // A bitmap of the same format as `compatibleWith`'s device. FALSE when none was made.
    BOOL CreateCompatibleBitmap(HDC compatibleWith, int width, int height)
    {
        m_bitmap.Reset(::CreateCompatibleBitmap(compatibleWith, width, height));
        return m_bitmap.IsValid();
    }
    HBITMAP GetSafeHandle() const noexcept { return m_bitmap.Get(); }
    explicit operator bool() const noexcept { return m_bitmap.IsValid(); }

private:
    ScopedBitmap m_bitmap;
};
