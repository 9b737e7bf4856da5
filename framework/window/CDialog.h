// Dialogs built from numbered resource templates, modal or modeless.
//
// The dialog procedure binds the object at WM_INITDIALOG and hands every message to the
// virtual WindowProc, which subclasses override to switch to small named handlers.
// Handlers run behind the message guard (MessageGuard.h).
#pragma once

#include <windows.h>

#include "framework/window/CWnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) noexcept
        : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
    ~CDialog() override;

    // Runs the dialog modally: its owner is disabled while it runs, and the loop ends
    // when EndDialog is called or WM_QUIT arrives (the quit message is then posted
    // again, so that enclosing loops end too, and the result is -1).
    INT_PTR DoModal();

    // Creates the dialog modeless from `templateId` (0: the constructor's template),
    // owned by `parent` (null: the program's main window). FALSE when it cannot be made.
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);

    // Ends a modal dialog with `result`; hides a modeless one.
    void EndDialog(int result);

    // Keyboard handling (Tab, Enter, Escape) for the program's dialogs; the message loops
    // call it before dispatching. TRUE when a dialog took the message.
    static BOOL PreTranslateDialogMessage(MSG& msg);

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // A command other than IDOK/IDCANCEL; TRUE when handled.
    virtual BOOL OnCommand(UINT id, UINT notifyCode);

    // The message switch. Returns true when the message was handled, with its value in
    // `result`; false gives the dialog manager's default handling.
    virtual bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND OwnerWindow(CWnd* parent) const;

    bool m_bModal = false;
    bool m_bEnded = false;
    INT_PTR m_nModalResult = -1;
};
