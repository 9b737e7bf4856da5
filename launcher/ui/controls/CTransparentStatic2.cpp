#include "launcher/ui/controls/CTransparentStatic2.h"

#include "framework/window/DeviceContexts.h"
#include "launcher/ui/controls/StaticTextFormat.h"

void CTransparentStatic2::SetTextColor(COLORREF colour)
{
    m_clrText = colour == kNoColour ? ::GetSysColor(COLOR_BTNTEXT) : colour;
    // A label not yet bound repaints when it first shows (a null window would be the desktop).
    if (m_hWnd)
        Invalidate(TRUE);
}

bool CTransparentStatic2::WindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    switch (msg) {
    case WM_SETTEXT:
        result = OnSetText(wp, lp);
        return true;
    case WM_ERASEBKGND:
        // The paint covers the whole label; erasing first would only flicker.
        result = TRUE;
        return true;
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CTransparentStatic2::OnSetText(WPARAM wp, LPARAM lp)
{
    // Stored by the system's default handling rather than the static control's, which
    // would draw the new letters over the old ones.
    const LRESULT stored = ::DefWindowProcA(m_hWnd, WM_SETTEXT, wp, lp);
    if (stored)
        m_text = lp ? reinterpret_cast<const char*>(lp) : "";
    if (!m_background)
        CaptureParentBackground();
    // Straight onto the screen: through a paint message (invalidate, then update) the
    // same drawing costs about ten times as much under Wine.
    ScopedGetDC dc(m_hWnd);
    if (dc.Get())
        Draw(dc.Get());
    return stored;
}

void CTransparentStatic2::OnPaint()
{
    // Before the paint begins: the capture may have the parent paint first, and gives
    // back what the label still had to paint.
    if (!m_background)
        CaptureParentBackground();
    ScopedPaintDC paint(m_hWnd);
    Draw(paint.Get());
}

void CTransparentStatic2::Draw(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    // Without a copy of the background (no memory for it) the letters go over whatever
    // the screen holds there.
    if (m_background)
        ::BitBlt(dc, 0, 0, client.right, client.bottom, m_background.Dc(), 0, 0, SRCCOPY);
    DrawLetters(dc, client);
}

void CTransparentStatic2::DrawLetters(HDC dc, RECT client)
{
    if (!m_text)
        m_text = GetWindowText();
    const std::string& text = *m_text;
    if (text.empty())
        return;
    const auto font = reinterpret_cast<HGDIOBJ>(DefWindowProc(WM_GETFONT, 0, 0));
    const int savedState = ::SaveDC(dc);
    if (font)
        ::SelectObject(dc, font);
    ::SetTextColor(dc, ::IsWindowEnabled(m_hWnd) ? m_clrText : ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client,
                StaticTextFormat(static_cast<LONG>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)),
                                 static_cast<LONG>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE))));
    ::RestoreDC(dc, savedState);
}

void CTransparentStatic2::CaptureParentBackground()
{
    HWND parent = ::GetParent(m_hWnd);
    RECT inParent{};
    GetWindowRect(&inParent);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&inParent), 2);
    const int width = inParent.right - inParent.left;
    const int height = inParent.bottom - inParent.top;
    PaintWhatLiesUnder(inParent);

    ScopedGetDC parentDC(parent);
    if (parentDC.Get() && m_background.Make(parentDC.Get(), SIZE{width, height}))
        ::BitBlt(m_background.Dc(), 0, 0, width, height, parentDC.Get(), inParent.left, inParent.top, SRCCOPY);
}

// What the parent shows under the label may not be painted yet (the first paint can come
// before the parent's first paint), and the copy would then keep whatever the screen
// held there. So the parent and its other children paint that area first; the label
// itself stays out of it, and what it had still to paint is given back afterwards.
void CTransparentStatic2::PaintWhatLiesUnder(const RECT& inParent)
{
    HWND parent = ::GetParent(m_hWnd);
    ScopedRegion pending(::CreateRectRgn(0, 0, 0, 0));
    const bool hadPending = pending && ::GetUpdateRgn(m_hWnd, pending.Get(), FALSE) > NULLREGION;
    ::RedrawWindow(parent, &inParent, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ::ValidateRect(m_hWnd, nullptr);
    ::RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (hadPending)
        ::InvalidateRgn(m_hWnd, pending.Get(), FALSE);
}
