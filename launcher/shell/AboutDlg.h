// The About box, opened from the main window's system menu. All of it is in its template.
#pragma once

#include "framework/window/CDialog.h"
#include "launcher/res/resource.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
