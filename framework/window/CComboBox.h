// A combo box bound to a template control: the calls its owners make of it.
#pragma once

#include <windows.h>

#include <string>

#include "framework/window/CWnd.h"

class CComboBox : public CWnd {
public:
    // Inserts `text` at `index` (-1: at the end) without sorting, so that entries keep
    // the positions they were given. The index it went to, or CB_ERR.
    int InsertString(int index, const std::string& text) const
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text.c_str())));
    }
    // Selects the entry at `index` (-1: none) without a change notification.
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // The selected entry's index, CB_ERR when none is.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
};
