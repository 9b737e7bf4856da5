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
        RenderBackground();
    // Straight onto the screen: through a paint message (invalidate, then update) the
    // same drawing costs about ten times as much under Wine.
    ScopedGetDC dc(m_hWnd);
    if (dc.Get())
        Draw(dc.Get());
    return stored;
}

void CTransparentStatic2::OnPaint()
{
    // The system asks for a paint when the label shows, moves or was covered: moments at
    // which what lies under it may have changed.
    RenderBackground();
    ScopedPaintDC paint(m_hWnd);
    Draw(paint.Get());
}

void CTransparentStatic2::RenewBackground()
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    RenderBackground();
    ScopedGetDC dc(m_hWnd);
    if (dc.Get())
        Draw(dc.Get());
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

void CTransparentStatic2::RenderBackground()
{
    HWND parent = ::GetParent(m_hWnd);
    RECT area{};
    GetWindowRect(&area);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    ScopedGetDC labelDC(m_hWnd);
    if (!labelDC.Get() || !m_background.Make(labelDC.Get(), SIZE{area.right - area.left, area.bottom - area.top}))
        return;
    PaintParentUnder(m_background.Dc(), parent, area);
}

// What lies under the label comes from the parent and its other children drawing
// themselves into the label's picture, never from the screen: a copy of the screen holds
// whatever was there when it was taken, which is something else while the window is
// still on its way to its place, covered, or drawn by a compositing manager.
void CTransparentStatic2::PaintParentUnder(HDC dc, HWND parent, const RECT& area)
{
    const int saved = ::SaveDC(dc);
    ::SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
    ::SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // Siblings that do not clip each other show in the order they paint, the first in Z
    // order first, so a later one lies over an earlier one. Labels paint over what lies
    // under them and hold nothing of it.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == m_hWnd || !::IsWindowVisible(child) || (::GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT))
            continue;
        RECT place{};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        RECT overlap{};
        if (!::IntersectRect(&overlap, &place, &area))
            continue;
        const int beforeChild = ::SaveDC(dc);
        ::SetViewportOrgEx(dc, place.left - area.left, place.top - area.top, nullptr);
        ::IntersectClipRect(dc, 0, 0, place.right - place.left, place.bottom - place.top);
        ::SendMessageA(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        ::RestoreDC(dc, beforeChild);
    }
    ::RestoreDC(dc, saved);
}
