#include "framework/window/CDialog.h"

#include <algorithm>
#include <vector>

#include "framework/window/CWinApp.h"
#include "framework/window/MessageGuard.h"
#include "framework/window/ReflectedMessages.h"

namespace {
// Every live dialog of the program, for the keyboard handling of the message loops.
std::vector<HWND>& LiveDialogs()
{
    static std::vector<HWND> dialogs;
    return dialogs;
}
}

CDialog::~CDialog()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

HWND CDialog::OwnerWindow(CWnd* parent) const
{
    if (parent)
        return parent->GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd != this)
        return app->m_pMainWnd->GetSafeHwnd();
    return nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND owner = OwnerWindow(m_pParentWnd);
    m_bModal = true;
    m_bEnded = false;
    m_nModalResult = -1;
    HWND hwnd = ::CreateDialogParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd)
        return -1;
    bool ownerDisabled = owner && !::EnableWindow(owner, FALSE);
    if (!m_bEnded)
        ::ShowWindow(hwnd, SW_SHOW);
    while (!m_bEnded) {
        if (!AfxPumpMessage()) {
            ::PostQuitMessage(AfxGetQuitCode());
            break;
        }
    }
    if (ownerDisabled) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    m_bModal = false;
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (templateId)
        m_nIDTemplate = templateId;
    if (parent)
        m_pParentWnd = parent;
    m_bModal = false;
    HWND hwnd = ::CreateDialogParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nIDTemplate),
                                     OwnerWindow(m_pParentWnd), &CDialog::DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr;
}

void CDialog::EndDialog(int result)
{
    if (m_bModal) {
        m_nModalResult = result;
        m_bEnded = true;
    } else if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

BOOL CDialog::PreTranslateDialogMessage(MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !msg.hwnd)
        return FALSE;
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    const auto& dialogs = LiveDialogs();
    if (std::find(dialogs.begin(), dialogs.end(), root) == dialogs.end())
        return FALSE;
    return ::IsDialogMessageA(root, &msg);
}

BOOL CDialog::OnCommand(UINT, UINT) { return FALSE; }

bool CDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result)
{
    switch (msg) {
    case WM_COMMAND: {
        UINT id = LOWORD(wp);
        if (id == IDOK) {
            OnOK();
            return true;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return true;
        }
        return OnCommand(id, HIWORD(wp)) != FALSE;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (CWnd* control = CWnd::FromHandlePermanent(item.hwndItem)) {
            control->DrawItem(item);
            result = TRUE;
            return true;
        }
        return false;
    }
    case WM_CTLCOLORSTATIC: {
        // A bound static control answers its own colour query (a label that draws
        // without a background, for instance); the others get the default.
        HWND control = reinterpret_cast<HWND>(lp);
        if (!CWnd::FromHandlePermanent(control))
            return false;
        result = static_cast<INT_PTR>(::SendMessageA(control, WM_REFLECT_CTLCOLOR, wp, lp));
        return result != 0;
    }
    default:
        return false;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lp);
        self->Bind(hwnd);
        LiveDialogs().push_back(hwnd);
        return GuardMessage([&] { return static_cast<INT_PTR>(self->OnInitDialog()); }, INT_PTR{TRUE});
    }
    auto* self = static_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (!self)
        return FALSE;
    if (msg == WM_NCDESTROY) {
        auto& dialogs = LiveDialogs();
        dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), hwnd), dialogs.end());
        self->Unbind();
        return FALSE;
    }
    INT_PTR result = 0;
    bool handled = GuardMessage([&] { return self->WindowProc(msg, wp, lp, result); }, true);
    if (!handled)
        return FALSE;
    // Most messages return their value through DWLP_MSGRESULT; these few return it
    // directly from the dialog procedure.
    switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON:
        return result;
    default:
        ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}
