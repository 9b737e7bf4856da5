#include "launcher/shell/ZervaKVLDlg.h"

#include <shellapi.h>

#include <exception>

#include "framework/window/AfxMessageBox.h"
#include "framework/window/CWinApp.h"
#include "framework/window/DeviceContexts.h"
#include "launcher/res/resource.h"
#include "launcher/shell/AboutDlg.h"
#include "launcher/shell/OwnedWindows.h"
#include "launcher/shell/WindowDrag.h"
#include "launcher/ui/skin/LoadSkin.h"
#include "launcher/shell/PublishedSkin.h"
#include "common/instance/RunningLauncher.h"
#include "common/signed/PublishedNames.h"
#include "common/patchinfo/GameFolderNames.h"

CZervaKVLDlg::CZervaKVLDlg()
    : CDialog(IDD_ZERVAKVL_DIALOG),
      m_hIcon(::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

CZervaKVLDlg::~CZervaKVLDlg() { m_cycle.ReleasePatchData(); }

BOOL CZervaKVLDlg::OnInitDialog()
{
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
        // Wide, so that the Korean entry reads right under any ANSI code page.
        wchar_t text[128] = {};
        if (::LoadStringW(AfxGetInstanceHandle(), IDS_ABOUTBOX, text, 128) > 0) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text);
        }
    }
    SetWindowText(kLauncherWindowText);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_cycle.InitServerStrings(CycleConfig(BuiltInPatchConfig()));
    InitChildWindows();
    m_paced.SetTimerWindow(m_hWnd);
    SetTimer(kStartTimer, 1000);
    return TRUE;
}

void CZervaKVLDlg::InitChildWindows()
{
    // An image decoder parses the skin: with keys in the build, only the publisher's.
    if (SkinIsPublishers(PatchInfo::kSkinFile))
        LoadSkin(PatchInfo::kSkinFile, m_hWnd);
    else
        AfxMessageBox(NotPublishedMessage(std::string(kPatchInfoFolder) + PatchInfo::kSkinFile));
    ::DragAcceptFiles(m_hWnd, TRUE);

    m_btnStart.SubclassDlgItem(IDC_START, this);
    m_btnClose.SubclassDlgItem(IDC_CLOSE, this);
    m_btnClose.LoadBitmaps(IDB_CLOSE, IDB_CLOSE_PRESSED, IDB_CLOSE, IDB_CLOSE_PRESSED);
    m_btnClose.MoveWindow(646, 7, 15, 15);
    m_btnClose.SizeToContent();

    m_wndPanel.CreatePanel(this, *this);
    m_wndPanel.ShowWindow(SW_SHOW);
    m_wndPanel.InitPanel();
}

bool CZervaKVLDlg::PumpWaitingMessages()
{
    if (m_bQuitSeen)
        return false;
    // Called after every read and every line, thousands of times a second. Asking the
    // queue is a call into the window system (under Wine as dear as the
    // read itself); nothing the player does or sees needs an answer sooner than the pace.
    if (!m_pumpPace.Due())
        return true;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!AfxPumpMessage()) {
            // The quit request belongs to the modal loop too: post it again for it, with
            // the exit code it came with.
            m_bQuitSeen = true;
            ::PostQuitMessage(AfxGetQuitCode());
            return false;
        }
    }
    return true;
}

void CZervaKVLDlg::ShowMessage(const std::string& text)
{
    // The box waits for the player: the panel shows what led to it first.
    m_paced.Flush();
    AfxMessageBox(text);
}

void CZervaKVLDlg::ShowNow()
{
    m_paced.Flush();
    // The controls repaint now rather than when the queue is next looked at.
    ::RedrawWindow(m_wndPanel.GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CZervaKVLDlg::RunCycle()
{
    // A file or archive error ends the cycle where it arose, and the window's boundary
    // reports it; what the step did not finish is not in place, so the launcher is not
    // ready then and offers File Check.
    struct NotReadyOnError {
        PatchCycle& cycle;
        const int pending = std::uncaught_exceptions();
        ~NotReadyOnError()
        {
            if (std::uncaught_exceptions() > pending)
                cycle.EndAfterError();
        }
    } notReadyOnError{m_cycle};
    while (m_cycle.CurrentStep() != PatchCycle::STEP_STOPPED) {
        m_cycle.RunPatchStep(m_cycle.CurrentStep());
        if (!PumpWaitingMessages())
            break;
    }
}

void CZervaKVLDlg::RestartPatchCycle()
{
    m_wndPanel.EnableStart(false);
    m_cycle.BeginRecheck();
    SetStatusText("Check Files.. ");
    RunCycle();
}

void CZervaKVLDlg::Quit()
{
    ::PostQuitMessage(0);
    EndDialog(IDOK);
}

BOOL CZervaKVLDlg::OnCommand(UINT id, UINT)
{
    switch (id) {
    case IDC_START:
        StartGame();
        return TRUE;
    case IDC_CLOSE:
        Quit();
        return TRUE;
    case IDC_NOTHING:
        return TRUE;
    default:
        return FALSE;
    }
}

bool CZervaKVLDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result)
{
    switch (msg) {
    case WM_CLOSE:
        Quit();
        return true;
    case WM_TIMER:
        return OnTimer(wp);
    case WM_SYSCOMMAND:
        return OnSysCommand(wp);
    case WM_MOUSEMOVE:
        return OnMouseMove(wp);
    case WM_ACTIVATE:
        OnActivate(wp);
        return CDialog::WindowProc(msg, wp, lp, result);
    case kRaiseOwnedMessage:
        KeepOwnedWindowsAbove();
        return true;
    case WM_WINDOWPOSCHANGED:
        // Default handling first (it sends WM_MOVE and WM_SIZE), then the panel follows.
        result = ::DefWindowProcA(m_hWnd, msg, wp, lp);
        OnWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(lp));
        return true;
    case WM_PAINT:
        return OnPaint();
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<INT_PTR>(m_hIcon);
        return true;
    default:
        return CDialog::WindowProc(msg, wp, lp, result);
    }
}

bool CZervaKVLDlg::OnTimer(UINT_PTR id)
{
    if (m_paced.OnTimer(id))
        return true;
    // Only the start timer starts a cycle; a tick of any other is not ours to act on.
    if (id != kStartTimer)
        return false;
    // One-shot: the first tick starts the only timer-driven cycle of the run.
    KillTimer(id);
    m_cycle.BeginCycle();
    RunCycle();
    return false;
}

bool CZervaKVLDlg::OnSysCommand(WPARAM command)
{
    if ((command & 0xFFF0) != IDM_ABOUTBOX)
        return false;
    CAboutDlg about;
    about.DoModal();
    return true;
}

bool CZervaKVLDlg::OnMouseMove(WPARAM keys)
{
    if (TheWindowDrag().OnMouseMove(m_hWnd, (keys & MK_LBUTTON) != 0)) {
        m_btnClose.ShowWindow(SW_SHOWNORMAL);
        m_btnClose.EnableWindow(TRUE);
    }
    return false;
}

// A click on the skin, a closed message box or a hidden options window activates the
// window; the panel and a shown options window must stay in sight above it.
void CZervaKVLDlg::OnActivate(WPARAM state)
{
    if (LOWORD(state) != WA_INACTIVE)
        PostMessage(kRaiseOwnedMessage, 0, 0);
}

void CZervaKVLDlg::KeepOwnedWindowsAbove()
{
    // Only while the launcher is the player's foreground application: its owned windows
    // never go above another program's windows.
    if (::GetForegroundWindow() == m_hWnd)
        RaiseOwnedWindows(m_hWnd);
}

void CZervaKVLDlg::OnWindowPosChanged(const WINDOWPOS& pos)
{
    // The panel is created during initialisation, after the first position changes.
    if (!m_wndPanel.GetSafeHwnd())
        return;
    // The message carries the new top-left corner, unless the window did not move.
    POINT corner{pos.x, pos.y};
    if (pos.flags & SWP_NOMOVE) {
        RECT r{};
        GetWindowRect(&r);
        corner = {r.left, r.top};
    }
    m_wndPanel.FollowOwner(corner.x, corner.y);
    ReshowOptions();
}

// A shown options window is hidden and shown again after the main window moved, and
// stays hidden while a cycle runs.
void CZervaKVLDlg::ReshowOptions()
{
    CZervaKVLOptionDlg& options = m_wndPanel.OptionsWindow();
    if (!options.IsShown())
        return;
    options.CloseOptions();
    m_wndPanel.OnOption();
}

bool CZervaKVLDlg::OnPaint()
{
    if (!IsIconic())
        return false;
    ScopedPaintDC paint(m_hWnd);
    HDC dc = paint.Get();
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(&client);
    int cx = ::GetSystemMetrics(SM_CXICON);
    int cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(dc, (client.right - client.left - cx + 1) / 2, (client.bottom - client.top - cy + 1) / 2, m_hIcon);
    return true;
}
