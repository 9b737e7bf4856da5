#include "framework/window/CBitmapButton.h"

#include "framework/window/CWinApp.h"
#include "framework/window/DeviceContexts.h"

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT pressed, UINT focus, UINT disabled)
{
    const UINT ids[kStates] = {normal, pressed, focus, disabled};
    for (int state = 0; state < kStates; ++state) {
        HBITMAP bitmap = ids[state] ? ::LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(ids[state])) : nullptr;
        m_bitmaps[state].Reset(bitmap);
    }
    return m_bitmaps[kNormal].IsValid();
}

void CBitmapButton::SizeToContent()
{
    BITMAP info{};
    if (!m_bitmaps[kNormal] || !::GetObjectW(m_bitmaps[kNormal].Get(), sizeof info, &info))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    HBITMAP chosen = m_bitmaps[kNormal].Get();
    if ((item.itemState & ODS_SELECTED) && m_bitmaps[kPressed])
        chosen = m_bitmaps[kPressed].Get();
    else if ((item.itemState & ODS_FOCUS) && m_bitmaps[kFocus])
        chosen = m_bitmaps[kFocus].Get();
    else if ((item.itemState & ODS_DISABLED) && m_bitmaps[kDisabled])
        chosen = m_bitmaps[kDisabled].Get();
    if (!chosen)
        return;
    ScopedMemoryDC memory(item.hDC);
    ScopedSelectObject select(memory.Get(), chosen);
    const RECT& r = item.rcItem;
    // Unscaled from the top-left corner, cut to the button.
    ::BitBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.Get(), 0, 0, SRCCOPY);
}
