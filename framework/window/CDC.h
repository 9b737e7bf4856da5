// A device context as the drawing code sees it. The base class owns nothing: the
// derived contexts (and the guards of DeviceContexts.h) say how a context was got and
// release it that way.
#pragma once

#include <windows.h>

class CDC {
public:
    explicit CDC(HDC hdc = nullptr) noexcept : m_hDC(hdc) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const noexcept { return m_hDC; }
    // A printer's context: what is drawn goes to paper, and is not buffered.
    bool IsPrinting() const noexcept { return m_hDC && ::GetDeviceCaps(m_hDC, TECHNOLOGY) == DT_RASPRINTER; }

    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }
    COLORREF SetTextColor(COLORREF colour) const { return ::SetTextColor(m_hDC, colour); }
    int SetBkMode(int mode) const { return ::SetBkMode(m_hDC, mode); }
    BOOL BitBlt(int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) const
    {
        return ::BitBlt(m_hDC, x, y, width, height, source, xSource, ySource, rop);
    }
    void FillRect(const RECT& rect, HBRUSH brush) const { ::FillRect(m_hDC, &rect, brush); }
    // A rectangle in one colour without a brush (the background colour's opaque text box).
    void FillSolidRect(const RECT& rect, COLORREF colour) const;

protected:
    HDC m_hDC;
};
