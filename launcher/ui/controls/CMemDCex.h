// An off-screen drawing context: everything drawn into it lands in a bitmap of the area
// it covers, and the whole picture goes to the target in one copy when it ends, so that
// a control repainted many times a second does not flicker. On a printer's context
// nothing is buffered and drawing goes straight to the target.
#pragma once

#include <windows.h>

#include "framework/window/CBitmap.h"
#include "framework/window/CDC.h"
#include "framework/system/WinHandles.h"

class CMemDCex : public CDC {
public:
    // Covers `area` of the target (its clip box when null), in the target's logical
    // coordinates; with `copyBackground` the bitmap starts with the target's pixels,
    // otherwise with undefined content, and the caller paints the whole area.
    explicit CMemDCex(CDC& target, const RECT* area = nullptr, bool copyBackground = false);
    // Copies the picture to the target (when buffering).
    ~CMemDCex() override;

    const RECT& Area() const noexcept { return m_rect; }
    bool IsBuffering() const noexcept { return m_bMemDC; }

private:
    ScopedCreatedDC m_memory;  // the off-screen context; released last
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    CDC& m_target;
    RECT m_rect{};
    bool m_bMemDC;
};
