// A control window whose messages pass through its object first: binding it replaces the
// control's window procedure by the framework's, which hands each message to the virtual
// WindowProc and gives what it leaves to the control's own procedure. The original
// procedure is put back when the window goes (WM_NCDESTROY).
#pragma once

#include <windows.h>

#include "framework/window/CWnd.h"

class CSubclassWnd : public CWnd {
public:
    ~CSubclassWnd() override;

    // Binds this object to the child control `id` of `parent` and routes the control's
    // messages through WindowProc. False when there is no such control.
    bool SubclassDlgItem(int id, CWnd* parent);
    // The same for a control known by its handle.
    bool SubclassWindow(HWND hwnd);

protected:
    // The message switch. True when the message was handled, with its value in `result`;
    // false gives the control's own processing.
    virtual bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // The control's own processing of a message.
    LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) const;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Restore() noexcept;

    WNDPROC m_pfnSuper = nullptr;
};
