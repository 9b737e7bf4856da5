#include "launcher/ui/controls/CMemDCex.h"

CMemDCex::CMemDCex(CDC& target, const RECT* area, bool copyBackground)
    : m_target(target), m_bMemDC(!target.IsPrinting())
{
    if (!m_bMemDC) {
        // Drawing goes to the printer's own context, which stays the caller's.
        m_hDC = target.GetSafeHdc();
        return;
    }
    if (area)
        m_rect = *area;
    else
        target.GetClipBox(&m_rect);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    m_memory.Reset(::CreateCompatibleDC(target.GetSafeHdc()));
    if (!m_memory || !m_bitmap.CreateCompatibleBitmap(target.GetSafeHdc(), width, height)) {
        // Without the off-screen picture the drawing goes straight to the target: it
        // may flicker, but it shows.
        m_memory.Reset();
        m_bMemDC = false;
        m_hDC = target.GetSafeHdc();
        return;
    }
    m_hDC = m_memory.Get();
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
    // The picture's pixel (0, 0) is the area's top-left corner: drawing uses the target's
    // own coordinates.
    ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
    if (copyBackground)
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, width, height, target.GetSafeHdc(), m_rect.left, m_rect.top,
                 SRCCOPY);
}

CMemDCex::~CMemDCex()
{
    if (m_bMemDC) {
        ::BitBlt(m_target.GetSafeHdc(), m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                 m_rect.bottom - m_rect.top, m_hDC, m_rect.left, m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
    }
    // A borrowed context is the target's, and is not released here.
    m_hDC = nullptr;
}
