#include "framework/window/CWnd.h"

namespace {
// The window property that links a window to its object. A property, not
// GWLP_USERDATA, so that controls keep their user data for themselves.
constexpr wchar_t kObjectProperty[] = L"KvlWindowObject";
}

CWnd::~CWnd() { Unbind(); }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) noexcept
{
    return hwnd ? static_cast<CWnd*>(::GetPropW(hwnd, kObjectProperty)) : nullptr;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent)
{
    HWND control = ::GetDlgItem(parent->GetSafeHwnd(), id);
    if (!control)
        return false;
    Bind(control);
    return true;
}

std::string CWnd::GetWindowText() const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = ::GetWindowTextA(m_hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied));
    return text;
}

void CWnd::Bind(HWND hwnd) noexcept
{
    m_hWnd = hwnd;
    ::SetPropW(hwnd, kObjectProperty, this);
}

void CWnd::Unbind() noexcept
{
    if (m_hWnd && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        ::RemovePropW(m_hWnd, kObjectProperty);
    m_hWnd = nullptr;
}
