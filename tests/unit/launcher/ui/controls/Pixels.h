// A 24-bit top-down DIB section in a memory context, for reading drawn pixels back.
#pragma once

#include <windows.h>

#include "framework/window/DeviceContexts.h"
#include "framework/system/WinHandles.h"
#include "launcher/ui/controls/GradientGeometry.h"

class PixelPicture {
public:
    PixelPicture(int width, int height) : m_width(width), m_height(height), m_dc(nullptr)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down: row 0 first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.Reset(::CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // The bitmap owns this memory, so the pointer is good only as long as m_bitmap. It stays
        // null if the section could not be created, which IsValid reports.
        m_bits = static_cast<const BYTE*>(bits);
        m_old = ::SelectObject(m_dc.Get(), m_bitmap.Get());
    }
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a context.
    ~PixelPicture() { ::SelectObject(m_dc.Get(), m_old); }
    PixelPicture(const PixelPicture&) = delete;
    PixelPicture& operator=(const PixelPicture&) = delete;

    HDC Dc() const { return m_dc.Get(); }
    bool IsValid() const { return m_bits != nullptr; }

    // GDI may batch drawing calls, so they are flushed before the memory is read. Needs a valid
    // picture and coordinates inside it; neither is checked.
    gradient::Colour At(int x, int y) const
    {
        ::GdiFlush();
        // DIB rows are padded to 4 bytes: a width of 50 takes 150 bytes and gives 152.
        const int stride = (m_width * 3 + 3) & ~3;
        const BYTE* p = m_bits + y * stride + x * 3;
        // The bytes lie in the order blue, green, red.
        return gradient::Rgb(p[2], p[1], p[0]);
    }

private:
    int m_width;
    int m_height;
    ScopedMemoryDC m_dc;
    ScopedBitmap m_bitmap;
    const BYTE* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};
