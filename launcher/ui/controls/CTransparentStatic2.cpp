#include "launcher/ui/controls/CTransparentStatic2.h"

#include "framework/DeviceContexts.h"
#include "framework/ReflectedMessages.h"
#include "framework/WinHandles.h"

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
    case WM_REFLECT_CTLCOLOR:
        result = reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wp)));
        return true;
    case WM_ERASEBKGND:
        OnEraseBkgnd(reinterpret_cast<HDC>(wp));
        result = TRUE;
        return true;
    default:
        return false;
    }
}

LRESULT CTransparentStatic2::OnSetText(WPARAM wp, LPARAM lp)
{
    // Stored by the system's default handling rather than the static control's, which
    // would first draw the new letters over the old ones: a paint of its own, under Wine
    // as dear as the one below, that the one below covers at once.
    const LRESULT stored = ::DefWindowProcA(m_hWnd, WM_SETTEXT, wp, lp);
    // Erase (the kept background covers the old text), then draw the new text, now.
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
    return stored;
}

HBRUSH CTransparentStatic2::OnCtlColor(HDC dc) const
{
    ::SetTextColor(dc, m_clrText);
    ::SetBkMode(dc, TRANSPARENT);
    // The static control fills its background with this brush: with none, it draws
    // only its letters over what the erase put there.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CTransparentStatic2::OnEraseBkgnd(HDC dc)
{
    if (!m_bmp) {
        CaptureParentBackground();
        return;
    }
    RECT client{};
    GetClientRect(&client);
    ScopedMemoryDC memory(dc);
    ScopedSelectObject select(memory.Get(), m_bmp.GetSafeHandle());
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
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
    ScopedMemoryDC memory(parentDC.Get());
    if (!parentDC.Get() || !memory.Get() || !m_bmp.CreateCompatibleBitmap(parentDC.Get(), width, height))
        return;
    ScopedSelectObject select(memory.Get(), m_bmp.GetSafeHandle());
    ::BitBlt(memory.Get(), 0, 0, width, height, parentDC.Get(), inParent.left, inParent.top, SRCCOPY);
}

// What the parent shows under the label may not be painted yet (the first erase can come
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
