#include "framework/window/CSubclassWnd.h"

#include "framework/window/MessageGuard.h"

CSubclassWnd::~CSubclassWnd() { Restore(); }

bool CSubclassWnd::SubclassDlgItem(int id, CWnd* parent)
{
    return SubclassWindow(::GetDlgItem(parent->GetSafeHwnd(), id));
}

bool CSubclassWnd::SubclassWindow(HWND hwnd)
{
    if (!hwnd || m_hWnd)
        return false;
    Bind(hwnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubclassWnd::SubclassProc)));
    return true;
}

// An object that ends before its window gives the window its own procedure back.
void CSubclassWnd::Restore() noexcept
{
    if (m_hWnd && m_pfnSuper && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Unbind();
}

bool CSubclassWnd::WindowProc(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CSubclassWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) const
{
    return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wp, lp);
}

LRESULT CALLBACK CSubclassWnd::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* self = static_cast<CSubclassWnd*>(CWnd::FromHandlePermanent(hwnd));
    if (!self)
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        WNDPROC super = self->m_pfnSuper;
        self->Restore();
        return ::CallWindowProcA(super, hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    bool handled = GuardMessage([&] { return self->WindowProc(msg, wp, lp, result); }, false);
    return handled ? result : self->DefWindowProc(msg, wp, lp);
}
