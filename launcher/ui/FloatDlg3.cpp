/*
 * Lays out the floating panel and passes its button commands to the owner, which runs the game
 * start and the patch cycle. CreatePanel must come first, as it stores the owner and makes the
 * window that InitPanel fills. InitPanel also measures the size that FollowOwner uses at each move
 * of the main window.
 */
#include "launcher/ui/FloatDlg3.h"

#include <commctrl.h>

#include "launcher/res/resource.h"

BOOL FloatDlg3::CreatePanel(CWnd* ownerWindow, PanelOwner& owner)
{
    m_owner = &owner;
    return Create(kTemplate, ownerWindow);
}

void FloatDlg3::InitPanel()
{
    m_btnStart.SubclassDlgItem(IDC_START, this);
    m_btnFileCheck.SubclassDlgItem(IDC_FILECHECK, this);
    m_btnOption.SubclassDlgItem(IDC_OPTION, this);

    // The third picture repeats the normal one, so focus does not change the button's look.
    m_btnStart.LoadBitmaps(IDB_START, IDB_START_PRESSED, IDB_START, IDB_START_DISABLED);
    m_btnStart.MoveWindow(484, 0, 80, 80);
    m_btnStart.SizeToContent();
    m_btnFileCheck.LoadBitmaps(IDB_FILECHECK, IDB_FILECHECK_PRESSED);
    m_btnFileCheck.MoveWindow(86, 6, 77, 17);
    m_btnFileCheck.SizeToContent();
    m_btnOption.LoadBitmaps(IDB_OPTION, IDB_OPTION_PRESSED);
    m_btnOption.MoveWindow(5, 6, 77, 17);
    m_btnOption.SizeToContent();

    HWND percent = GetDlgItem(IDC_PERCENT);
    ::MoveWindow(percent, 490, 30, 70, 30, TRUE);
    ::SetWindowTextA(percent, "  0%");
    ::ShowWindow(percent, SW_SHOW);
    m_btnOption.ShowWindow(SW_SHOWNORMAL);

    RECT back{};
    ::GetClientRect(GetDlgItem(IDC_PANEL_BACK), &back);
    // The panel takes the size of its background picture.
    m_size = {back.right - back.left, back.bottom - back.top};

    ::MoveWindow(GetDlgItem(IDC_FILE_BAR), 65, 45, 417, 12, TRUE);
    ::MoveWindow(GetDlgItem(IDC_TOTAL_BAR), 65, 31, 417, 12, TRUE);
    ::MoveWindow(GetDlgItem(IDC_STATUS), 168, 8, 313, 17, TRUE);
}

void FloatDlg3::FollowOwner(int x, int y)
{
    // A fixed offset from the owner's corner: an owner at (100, 50) puts the panel at (126, 331).
    SetWindowPos(HWND_TOP, x + 26, y + 281, m_size.cx, m_size.cy, SWP_SHOWWINDOW);
}

void FloatDlg3::SetStatusText(const std::string& text) { ::SetWindowTextA(GetDlgItem(IDC_STATUS), text.c_str()); }

void FloatDlg3::SetPercentText(const std::string& text) { ::SetWindowTextA(GetDlgItem(IDC_PERCENT), text.c_str()); }

void FloatDlg3::ShowPercent(bool show) { ::ShowWindow(GetDlgItem(IDC_PERCENT), show ? SW_SHOW : SW_HIDE); }

// The downloads set both bars after every read of at most 1024 bytes; most reads leave
// the figure where it was, and a bar that is told its own position need not repaint.
void FloatDlg3::SetBar(int id, int& shown, int percent)
{
    // Each bar has its own remembered position, so one bar's value never holds back the other.
    if (percent == shown)
        return;
    shown = percent;
    ::SendMessageA(GetDlgItem(id), PBM_SETPOS, percent, 0);
}

void FloatDlg3::SetFileProgress(int percent) { SetBar(IDC_FILE_BAR, m_nFileBar, percent); }

void FloatDlg3::SetTotalProgress(int percent) { SetBar(IDC_TOTAL_BAR, m_nTotalBar, percent); }

void FloatDlg3::EnableCommands(bool enable)
{
    m_btnStart.EnableWindow(enable);
    m_btnFileCheck.EnableWindow(enable);
    m_btnOption.EnableWindow(enable);
}

// Called after EnableCommands(true), this leaves File Check and Option usable while Start stays
// off.
void FloatDlg3::EnableStart(bool enable) { m_btnStart.EnableWindow(enable); }

BOOL FloatDlg3::OnCommand(UINT id, UINT)
{
    switch (id) {
    case IDC_START:
        m_owner->StartGame();
        return TRUE;
    case IDC_FILECHECK:
        // The owner also answers true after a cycle that stopped for want of the patch
        // information, so the player can retry.
        if (m_owner->IsReady()) {
            // Shown first, because the restart runs the cycle before it returns.
            ShowPercent(true);
            m_owner->RestartPatchCycle();
        }
        return TRUE;
    case IDC_OPTION:
        // The launcher has no options window; the button does nothing.
        return TRUE;
    default:
        return FALSE;
    }
}

// Cancelling the panel ends the whole launcher.
void FloatDlg3::OnCancel() { m_owner->CloseLauncher(); }
