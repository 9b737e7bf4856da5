// A picture in the format of a device, kept selected into a memory context of its own so
// that paints copy from it: made once, since a context and a bitmap made for every paint
// would each cost a call into the window system at every paint.
#pragma once

#include <windows.h>

#include "framework/window/CBitmap.h"
#include "framework/system/WinHandles.h"

class KeptPicture {
public:
    // A new picture of `size`, compatible with `device`, in place of the one kept. False
    // when none can be made; nothing is kept then.
    bool Make(HDC device, SIZE size)
    {
        Reset();
        ScopedCreatedDC dc(::CreateCompatibleDC(device));
        CBitmap bitmap;
        if (!dc || !bitmap.CreateCompatibleBitmap(device, size.cx, size.cy))
            return false;
        ::SelectObject(dc.Get(), bitmap.GetSafeHandle());
        m_bitmap = std::move(bitmap);
        m_dc = std::move(dc);
        return true;
    }
    void Reset() noexcept
    {
        m_dc.Reset();
        m_bitmap = CBitmap();
    }
    HDC Dc() const noexcept { return m_dc.Get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(m_dc); }

private:
    // The picture is selected into the context; the context goes first.
    CBitmap m_bitmap;
    ScopedCreatedDC m_dc;
};
