// The About box, opened from the main window's system menu. All of it is in template 100.
#pragma once

#include "framework/CDialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(100) {}
};
