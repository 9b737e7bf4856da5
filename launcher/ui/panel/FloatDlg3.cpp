#include "launcher/ui/panel/FloatDlg3.h"

#include "launcher/ui/settings/LauncherSettings.h"

namespace {
constexpr COLORREF kPercentColour = RGB(192, 1, 1);
constexpr COLORREF kStatusColour = RGB(0, 0, 0);
constexpr COLORREF kBarBackground = RGB(202, 202, 202);
// The colour of the bars' captions on the background picture.
constexpr COLORREF kRateColour = RGB(202, 211, 230);
}

BOOL FloatDlg3::CreatePanel(CWnd* ownerWindow, PanelOwner& owner)
{
    m_owner = &owner;
    return Create(IDD_PANEL, ownerWindow);
}

void FloatDlg3::InitPanel()
{
    m_btnStart.SubclassDlgItem(IDC_START, this);
    m_btnFileCheck.SubclassDlgItem(IDC_FILECHECK, this);
    m_btnOption.SubclassDlgItem(IDC_OPTION, this);
    m_barFile.SubclassDlgItem(IDC_FILE_BAR, this);
    m_barTotal.SubclassDlgItem(IDC_TOTAL_BAR, this);
    m_labelStatus.SubclassDlgItem(IDC_STATUS, this);
    m_labelPercent.SubclassDlgItem(IDC_PERCENT, this);
    m_labelRate.SubclassDlgItem(IDC_RATE, this);

    m_btnStart.LoadBitmaps(IDB_START, IDB_START_PRESSED, IDB_START, IDB_START_DISABLED);
    m_btnStart.MoveWindow(484, 0, 80, 80);
    m_btnStart.SizeToContent();
    m_btnFileCheck.LoadBitmaps(IDB_FILECHECK, IDB_FILECHECK_PRESSED);
    m_btnFileCheck.MoveWindow(86, 6, 77, 17);
    m_btnFileCheck.SizeToContent();
    m_btnOption.LoadBitmaps(IDB_OPTION, IDB_OPTION_PRESSED);
    m_btnOption.MoveWindow(5, 6, 77, 17);
    m_btnOption.SizeToContent();

    m_labelPercent.SetTextColor(kPercentColour);
    m_fontPercent.CreateFont(25, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Verdana");
    m_labelPercent.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontPercent.GetSafeHandle()), TRUE);
    m_labelPercent.MoveWindow(490, 30, 70, 30);
    SetLabel(m_labelPercent, m_strPercent, "  0%");
    m_labelPercent.ShowWindow(SW_SHOW);

    m_btnOption.ShowWindow(SW_SHOWNORMAL);

    RECT back{};
    ::GetClientRect(GetDlgItem(IDC_PANEL_BACK), &back);
    m_size = {back.right - back.left, back.bottom - back.top};

    m_barFile.MoveWindow(65, 45, 417, 12);
    m_barTotal.MoveWindow(65, 31, 417, 12);
    m_labelStatus.MoveWindow(168, 8, 313, 17);

    m_barFile.SetGradientColors(RGB(192, 1, 1), RGB(255, 81, 81));
    m_barTotal.SetGradientColors(RGB(0, 65, 197), RGB(28, 157, 233));
    for (CProgressCtrlX* bar : {&m_barFile, &m_barTotal}) {
        bar->SetBackgroundColor(kBarBackground);
        bar->SetBorders(RECT{0, 0, 0, 0});
        bar->Invalidate(TRUE);
    }

    m_labelStatus.SetTextColor(kStatusColour);
    m_labelRate.SetTextColor(kRateColour);
    m_labelRate.MoveWindow(170, 62, 311, 13);

    const LauncherSettings settings = ReadLauncherSettings(MainOptionFile());
    // Owned by the main window like the panel, so that it never has a taskbar entry of
    // its own; it stays hidden until the Option button shows it.
    m_dlgOption.Create(IDD_OPTIONS, m_pParentWnd);
    m_dlgOption.InitValues(settings.localId, settings.localTime, settings.fullScreen ? 0 : 1, settings.supportMovie);
}

void FloatDlg3::FollowOwner(int x, int y)
{
    // SWP_SHOWWINDOW shows a hidden panel as well as moving it. With the main window at (100, 50)
    // the panel lands at (126, 331).
    SetWindowPos(HWND_TOP, x + 26, y + 281, m_size.cx, m_size.cy, SWP_SHOWWINDOW);
}

// A label repaints itself whenever its text is set; the panel sets it only when the
// text differs from what it shows.
void FloatDlg3::SetLabel(CTransparentStatic2& label, std::string& shown, const std::string& text)
{
    // Without a window `shown` stays unchanged too, so the same text can still be set once the
    // label exists.
    if (!label.GetSafeHwnd() || text == shown)
        return;
    shown = text;
    label.SetWindowText(text);
}

void FloatDlg3::SetStatusText(const std::string& text) { SetLabel(m_labelStatus, m_strStatus, text); }

void FloatDlg3::SetPercentText(const std::string& text) { SetLabel(m_labelPercent, m_strPercent, text); }

void FloatDlg3::SetRateText(const std::string& text) { SetLabel(m_labelRate, m_strRate, text); }

void FloatDlg3::ShowPercent(bool show)
{
    if ((m_labelPercent.IsWindowVisible() != FALSE) != show)
        m_labelPercent.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void FloatDlg3::SetBar(CProgressCtrlX& bar, int& shown, int percent)
{
    // From 0, the calls 41, 41, 42 move the control twice.
    if (percent == shown)
        return;
    shown = percent;
    bar.SetPos(percent);
}

void FloatDlg3::SetFileProgress(int percent) { SetBar(m_barFile, m_nFileBar, percent); }

void FloatDlg3::SetTotalProgress(int percent) { SetBar(m_barTotal, m_nTotalBar, percent); }

void FloatDlg3::EnableCommands(bool enable)
{
    EnableStart(enable);
    m_btnFileCheck.EnableWindow(enable);
    m_btnOption.EnableWindow(enable);
}

void FloatDlg3::EnableStart(bool enable)
{
    if ((::IsWindowEnabled(m_btnStart.GetSafeHwnd()) != FALSE) == enable)
        return;
    m_btnStart.EnableWindow(enable);
    // The ball shows its new picture over the percent figure (the two do not clip each
    // other); the figure then goes back over it, on the ball as it is now.
    ::UpdateWindow(m_btnStart.GetSafeHwnd());
    m_labelPercent.RenewBackground();
}

BOOL FloatDlg3::OnCommand(UINT id, UINT)
{
    switch (id) {
    case IDC_START:
        m_owner->StartGame();
        return TRUE;
    case IDC_FILECHECK:
        // A new cycle only when none runs: the last one completed, or stopped not ready.
        if (m_owner->TakesRecheck()) {
            ShowPercent(true);
            m_owner->RestartPatchCycle();
        }
        return TRUE;
    case IDC_OPTION:
        OnOption();
        return TRUE;
    default:
        return FALSE;
    }
}

void FloatDlg3::ToggleOptions()
{
    // OK, Cancel and the close box clear this same flag, so the next toggle after them shows the
    // window.
    if (m_dlgOption.IsShown())
        m_dlgOption.CloseOptions();
    else
        m_dlgOption.ShowOptions();
}

void FloatDlg3::OnOption()
{
    // The test is here and not in ToggleOptions, so a direct call of that one toggles even during
    // a cycle.
    if (m_owner->IsReady())
        ToggleOptions();
}

void FloatDlg3::OnCancel() { m_owner->CloseLauncher(); }
